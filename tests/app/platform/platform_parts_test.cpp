// The platform parts looked at start: in their order, a missing one logged and passed over.

#include "app/platform/platform_parts.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ostrel;

TEST(PlatformParts, EachRunsInOrderAndAFailureIsOnlyLogged)
{
    QStringList ran;
    // Builds a part whose action records its name in ran and throws when works is false, so one
    // list shows both the call order and which parts failed.
    const auto part = [&ran](const char *name, bool works) {
        return PlatformPart{QString::fromUtf8(name), [&ran, name, works] {
                                ran.append(QString::fromUtf8(name));
                                if (!works)
                                    throw std::runtime_error("no session bus");
                            }};
    };
    test::LogCapture log;
    // The first and last parts fail, so registration must carry on past the first failure and
    // still run the third.
    registerPlatformParts({part("notifications", false), part("keychain", true), part("time zone", false)});
    EXPECT_EQ(ran, QStringList({"notifications", "keychain", "time zone"}));
    // Each failure gives one line, the part's name followed by the exception's message; the
    // working keychain logs nothing.
    EXPECT_EQ(log.lines(), QStringList({"Platform part unavailable: notifications: no session bus",
                                        "Platform part unavailable: time zone: no session bus"}));
}

TEST(PlatformParts, TheDesktopsPartsComeInTheirFixedOrderAndNeverThrow)
{
    QStringList names;
    for (const PlatformPart &part : desktopPlatformParts())
        names.append(part.name);
    EXPECT_EQ(names, QStringList({"notifications", "keychain", "url launcher", "file dialog", "sharing", "time zone"}));
    test::LogCapture log;
    // Which desktop parts work depends on the machine, so only the absence of a throw and the form
    // of any logged line are checked.
    EXPECT_NO_THROW(registerPlatformParts(desktopPlatformParts()));
    for (const QString &line : log.lines())
        EXPECT_TRUE(line.startsWith("Platform part unavailable: ")) << line.toStdString();
}
