// The command line as the app reads it.

#include "app/platform/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ostrel;

namespace {

// One row of the parameterised test: the name becomes the test's name, argv is handed in as a
// program would receive it, and expected is the list programArguments must return.
struct ArgumentsCase {
    const char *name;
    std::vector<std::string> argv; // the program path first
    QStringList expected;
};

class ProgramArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, DropThePathAndDecodeUtf8)
{
    const ArgumentsCase &c = GetParam();
    // The pointers point into the strings of c.argv, which outlive the call because GetParam
    // returns a reference to the stored case.
    std::vector<const char *> argv;
    for (const std::string &argument : c.argv)
        argv.push_back(argument.c_str());
    // argc is the vector's size, so the no_program_path_either case passes 0 and still expects an
    // empty list.
    EXPECT_EQ(programArguments(int(argv.size()), argv.data()), c.expected);
}

// The name generator uses each case's name field as the test name, which is why those names keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArguments,
    testing::Values(
        ArgumentsCase{"none", {"/usr/bin/ostrel"}, {}},
        ArgumentsCase{"no_program_path_either", {}, {}},
        ArgumentsCase{"in_order", {"ostrel", "--quit-after-first-chapter", "--unknown", "-reverse"},
                      {"--quit-after-first-chapter", "--unknown", "-reverse"}},
        ArgumentsCase{"non_ascii_payload",
                      {"ostrel", "--notification-payload=hlv|psa|23|1|\xed\x95\x9c\xea\xb8\x80 \xd0\x96 \xf0\x9f\x93\x96"},
                      {QString::fromUtf8(u8"--notification-payload=hlv|psa|23|1|한글 Ж 📖")}},
        ArgumentsCase{"invalid_utf8_is_empty_in_its_place", {"ostrel", "a", "b\xff\xfe", "c"}, {"a", "", "c"}},
        ArgumentsCase{"empty_argument_kept", {"ostrel", ""}, {""}}),
    [](const testing::TestParamInfo<ArgumentsCase> &info) { return std::string(info.param.name); });

TEST(ProgramArguments, AnOverlongArgumentIsCutWithoutSplittingACharacter)
{
    // kLongestArgument + 5 ASCII bytes come back as exactly kLongestArgument characters, and
    // exactly kLongestArgument bytes on the next line come back whole.
    const std::string plain(kLongestArgument + 5, 'a');
    EXPECT_EQ(argumentFromUtf8(plain.c_str()).size(), kLongestArgument);
    EXPECT_EQ(argumentFromUtf8(std::string(kLongestArgument, 'a').c_str()).size(), kLongestArgument);

    // A four-byte character is two UTF-16 units; the cut would fall between them.
    const std::string split = std::string(kLongestArgument - 1, 'a') + "\xf0\x9f\x93\x96";
    // kLongestArgument - 1 letters plus one surrogate pair make kLongestArgument + 1 UTF-16 units,
    // and the expected result is empty, so the argument is dropped whole rather than kept as the
    // letters alone.
    EXPECT_EQ(argumentFromUtf8(split.c_str()), QString());
}

} // namespace

TEST(ProgramArguments, TheToolkitGetsThePathAndTheAppsOwnArgumentsOnly)
{
    // The predicate below accepts neither -platform xcb nor -reverse, so they are left out, while
    // the program path is kept although the predicate would refuse it.
    std::vector<std::string> given = {"ostrel", "-platform", "xcb", "--notification-payload=web|psa|23|1", "-reverse",
                                      "--quit-after-first-chapter"};
    std::vector<char *> argv;
    for (std::string &argument : given)
        argv.push_back(argument.data());
    const std::vector<char *> kept = toolkitArguments(int(argv.size()), argv.data(), [](const QString &argument) {
        return argument.startsWith("--notification-payload=") || argument == "--quit-after-first-chapter";
    });
    // The path, then the two accepted arguments in their given order, then a null entry that
    // closes the list as argv is closed.
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_STREQ(kept[0], "ostrel");
    EXPECT_STREQ(kept[1], "--notification-payload=web|psa|23|1");
    EXPECT_STREQ(kept[2], "--quit-after-first-chapter");
    EXPECT_EQ(kept[3], nullptr);
}
