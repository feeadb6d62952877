/*
 * Resolves a handle's column, block index and part into a rect in column coordinates and a shown
 * text, asking the column for the block on each call, so a handle holds no block of its own.
 */
#include "app/widgets/chapter_text/chapter_region.h"

#include "app/widgets/chapter_text/chapter_block.h"
#include "app/widgets/chapter_text/verse_column.h"

namespace ostrel {

ChapterRegion::ChapterRegion(VerseColumn *column, int block, Part part, QObject *parent)
    : QObject(parent), m_column(column), m_block(block), m_part(part)
{
}

QRect ChapterRegion::rect() const
{
    // A block whose slice has not come yet is laid out first, so the rect follows its real height
    // rather than an estimate.
    m_column->ensureBlock(m_block);
    const ChapterBlock *block = m_column->block(m_block);
    if (!block)
        return {};
    QRectF local;
    switch (m_part) {
    case Part::heading:
        local = block->textRect();
        break;
    case Part::row:
        local = block->rowRect();
        break;
    case Part::cell:
        local = block->cellRect();
        break;
    }
    // Block rects are relative to the block; shifting by its top gives column coordinates.
    return local.translated(0, m_column->blockTop(m_block)).toAlignedRect();
}

QString ChapterRegion::text() const
{
    const ChapterBlock *block = m_column->block(m_block);
    if (!block)
        return {};
    if (m_part == Part::cell)
        return block->number();
    // Going through copyText leaves the markers and the bookmark out of the text.
    return block->copyText(0, int(block->text().size())).trimmed();
}

} // namespace ostrel
