#pragma once

// The dialog that offers or requires an update. Later (key "upgrade-later") is there only
// when the update is not forced and answers yes; Update (key "upgrade-open") only when there
// is a store link and answers no. Without a link a note says it is not published yet. A
// forced dialog refuses a tap beside it and the back action, so without a link it stays.
// Keys: "upgrade-dialog" (the content), "upgrade-unavailable" (the note).
//
//   const bool later = co_await showUpgradeDialog(this, decision, copy.fallbackBody(), copy.later(),
//                                                 title, copy.unavailable(), copy.update());

#include "app/services/updates/version_policy.h"
#include "app/widgets/kit/alert_dialog.h"

#include <QCoroTask>

#include <optional>

class QLabel;

namespace ostrel {

class UpgradeDialog : public AlertDialog {
    Q_OBJECT
public:
    struct Inputs {
        bool forced = false;
        QString title;
        QString message;
        QString laterLabel;
        QString updateLabel;
        QString unavailableNote;
        std::optional<QString> storeUrl;
    };

    explicit UpgradeDialog(const Inputs &inputs, QWidget *parent = nullptr);

    bool isForced() const { return m_forced; }
    QLabel *unavailableLabel() const { return m_unavailable; }

private:
    bool m_forced;
    QLabel *m_unavailable = nullptr;
};

// Shows the dialog for the decision over the window of `page`: forced exactly for a required
// update, the trimmed notes or `fallbackBody` as its message, the decision's store link.
// True for Later; false for Update and for a dialog closed without a button.
QCoro::Task<bool> showUpgradeDialog(QWidget *page, UpdateDecision decision, QString fallbackBody, QString laterLabel,
                                    QString title, QString unavailableNote, QString updateLabel);

} // namespace ostrel
