/*
 * Checks UrlLauncher's static URL filter against a table of accepted and rejected addresses. It
 * also checks that a test launcher built in a scope takes over instance() while it lives and hands
 * it back afterwards.
 */
#include "app/platform/url_launcher.h"
#include "tests/support/recording_url_launcher.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(UrlLauncher, OpensOnlyWebPagesAndMail)
{
    const struct {
        const char *url;
        bool openable;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org", true},
        {"mailto:someone@example.org", true},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlLauncher::isOpenable(QUrl(QString::fromUtf8(c.url))), c.openable) << c.url;
}

TEST(UrlLauncher, ATestLauncherStandsInWhileItLives)
{
    UrlLauncher *desktop = &UrlLauncher::instance();
    {
        test::RecordingUrlLauncher recording;
        EXPECT_TRUE(UrlLauncher::instance().open(QUrl(QStringLiteral("https://example.org"))));
        ASSERT_EQ(recording.opened.size(), 1);
    }
    // Once recording is destroyed at the closing brace, instance() must again return the object it
    // returned before.
    EXPECT_EQ(&UrlLauncher::instance(), desktop);
}
