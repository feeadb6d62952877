/*
 * Parses one chapter's JSON into read-only records, working from the chapter down through its
 * verses to their segments, headings and footnotes. Each parser first requires an object and then
 * reads its required fields. Every shown text passes through usfmDisplayText, so stored "~" marks
 * become spaces. Cross references and introductions are read only so the parse checks them;
 * nothing of them is kept.
 */
#include "app/models/bible_chapter.h"
#include "app/core/json.h"

#include "app/models/bible_text_display.h"

namespace ostrel {

Footnote Footnote::fromJson(const PlainJson &json)
{
    json::requireObject(json, "footnote");
    return {json::reqString(json, "caller"), usfmDisplayText(json::reqString(json, "text"))};
}

void CrossRef::validate(const PlainJson &json)
{
    json::requireObject(json, "crossRef");
    json::reqString(json, "caller");
    json::reqString(json, "reference");
}

VerseSegment VerseSegment::fromJson(const PlainJson &json)
{
    json::requireObject(json, "segment");
    VerseSegment out;
    out.type = json::reqString(json, "type");
    out.text = usfmDisplayText(json::reqString(json, "text"));
    // The footnote is optional; when present, its text also gets the display form.
    if (const PlainJson *footnote = json::optObject(json, "footnote"))
        out.footnote = Footnote::fromJson(*footnote);
    // The cross reference is validated and then dropped, so a malformed one still fails the
    // segment.
    if (const PlainJson *crossRef = json::optObject(json, "crossRef"))
        CrossRef::validate(*crossRef);
    return out;
}

VerseHeading VerseHeading::fromJson(const PlainJson &json)
{
    json::requireObject(json, "heading");
    VerseHeading out;
    out.type = json::reqString(json, "type");
    out.text = usfmDisplayText(json::reqString(json, "text"));
    // An absent note stays none; a present one gets the same "~" replacement as the text.
    out.note = optionalDisplay(json::optString(json, "note"));
    return out;
}

QString Verse::plainText() const
{
    QString out;
    for (const VerseSegment &segment : segments) {
        // Only "text" segments count, so text "In the", speaker "Jesus", text " beginning" gives
        // "In the beginning".
        if (segment.type == QLatin1String("text"))
            out += segment.text;
    }
    return out;
}

Verse Verse::fromJson(const PlainJson &json)
{
    json::requireObject(json, "verse");
    Verse out;
    out.number = json::reqString(json, "number");
    out.segments = json::parseList<VerseSegment>(json::reqArray(json, "segments"), "segments",
                                                 &VerseSegment::fromJson);
    // Headings may be absent, and then the list stays empty.
    if (const PlainJson *headings = json::optArray(json, "headings"))
        out.headings = json::parseList<VerseHeading>(*headings, "headings", &VerseHeading::fromJson);
    return out;
}

Chapter Chapter::fromJson(const PlainJson &json)
{
    json::requireObject(json, "chapter");
    Chapter out;
    out.number = json::reqInt(json, "number");
    out.verses = json::parseList<Verse>(json::reqArray(json, "verses"), "verses", &Verse::fromJson);
    // Chapter introductions are checked but never shown.
    json::optString(json, "introduction");
    return out;
}

} // namespace ostrel
