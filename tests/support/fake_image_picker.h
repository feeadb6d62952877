#pragma once

// An image picker that answers with the path a test gives (or none, as a cancelled dialog
// does) on a later turn of the event loop, installed for its own lifetime. It counts the
// times it was asked.

#include "app/core/async.h"
#include "app/platform/image_picker.h"

#include <optional>

namespace ostrel::test {

class FakeImagePicker : public ImagePicker {
public:
    FakeImagePicker() : m_previous(ImagePicker::setInstance(this)) {}
    ~FakeImagePicker() override { ImagePicker::setInstance(m_previous); }

    QCoro::Task<std::optional<QString>> pickImage(QWidget *) override
    {
        ++asked;
        const std::optional<QString> chosen = answer;
        co_await nextTurn();
        co_return chosen;
    }

    std::optional<QString> answer; // the file the "user" chooses
    int asked = 0;

private:
    ImagePicker *m_previous;
};

} // namespace ostrel::test
