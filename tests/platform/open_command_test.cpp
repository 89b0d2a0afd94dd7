#include <gtest/gtest.h>

#include "platform/open_command.h"

namespace {

using Command = std::vector<std::string>;

TEST(DefaultAppCommand, PassesThePathAsOneArgumentThatCannotBeAnOption) {
  struct Case {
    std::string path;
    Command command;
  };
  const Case cases[] = {
      {"/home/me/Albums/First Album.xlsx", {"xdg-open", "/home/me/Albums/First Album.xlsx"}},
      // Shell syntax stays text: no shell ever sees it.
      {"a; echo $(id) `x` 'q' \"d\" | > *.tsv", {"xdg-open", "a; echo $(id) `x` 'q' \"d\" | > *.tsv"}},
      {"-album.tsv", {"xdg-open", "./-album.tsv"}},
      {"--help", {"xdg-open", "./--help"}},
      {"songs/-x.tsv", {"xdg-open", "songs/-x.tsv"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DefaultAppCommand(c.path), c.command) << c.path;
}

}  // namespace
