/*
 * Feeds argument lists to parse_command_line and checks the fields it fills, or the message when
 * it refuses. A value may follow its option as the next argument or after an equals sign, and
 * --headless and --main are accepted only together.
 */
#include <gtest/gtest.h>

#include "shell/main_command_line.h"

namespace velmor {
namespace {

TEST(CommandLine, HeadlessEntryWithUserArguments) {
  // Only the first "--" is consumed as the separator; the later one reaches the entry program as
  // an ordinary argument, and the second --main does not replace verify_map.
  auto r = parse_command_line({"--headless", "--main", "verify_map", "--user-data-dir", "/tmp/u",
                               "--data-dir", "/opt/velmor", "--", "proof.json", "--main", "--"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.command_line.headless);
  EXPECT_EQ(r.command_line.main_entry, "verify_map");
  EXPECT_EQ(r.command_line.user_data_dir, "/tmp/u");
  EXPECT_EQ(r.command_line.data_dir, "/opt/velmor");
  // Everything after the first "--" belongs to the entry program, options included.
  EXPECT_EQ(r.command_line.user_args, (std::vector<std::string>{"proof.json", "--main", "--"}));
}

TEST(CommandLine, GameArgumentsAndInlineValues) {
  auto r = parse_command_line({"--user-data-dir=/d", "--", "--no-preparacao"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.command_line.headless);
  EXPECT_EQ(r.command_line.user_data_dir, "/d");
  EXPECT_EQ(r.command_line.user_args, std::vector<std::string>{"--no-preparacao"});

  auto inline_main = parse_command_line({"--headless", "--main=verify_worker"});
  ASSERT_TRUE(inline_main.ok);
  EXPECT_EQ(inline_main.command_line.main_entry, "verify_worker");
  EXPECT_TRUE(inline_main.command_line.user_args.empty());

  // No arguments at all is a valid way to start the game.
  EXPECT_TRUE(parse_command_line({}).ok);
}

TEST(CommandLine, BadCommandLinesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error_part;
  };
  // An equals sign with nothing after it is refused like a missing value. --headless takes no
  // value, so "--headless=1" is reported as unknown even though --main is given.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      {{"--headless"}, "--headless needs --main"},
      {{"--main", "verify_map"}, "only valid with --headless"},
      {{"--headless", "--main"}, "--main needs"},
      {{"--headless", "--main="}, "--main needs"},
      {{"--user-data-dir"}, "--user-data-dir needs"},
      {{"--data-dir="}, "--data-dir needs"},
      {{"proof.json"}, "unexpected argument: proof.json"},
      {{"--headless=1", "--main", "x"}, "unknown option"},
  };
  for (const Case& c : cases) {
    auto r = parse_command_line(c.args);
    // Each case has at least one argument, which front() relies on.
    EXPECT_FALSE(r.ok) << c.args.front();
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace velmor
