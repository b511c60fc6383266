// The one script reader: each command's value read into its typed form, and bad lines refused
// with a message that names the line and the command.
#include <gtest/gtest.h>

#include "scenes/ScriptCommand.h"

namespace {
using Kind = ScriptCommand::Kind;

TEST(ScriptReader, ReadsEveryCommandIntoItsTypedForm) {
    // A parsed line has three outcomes: an error, nothing for a blank line, or a command. The
    // first two are reported here and give a default command, so the checks after a bad line still
    // run.
    auto read = [](const std::string& line) {
        auto l = ParseScriptLine(line, 1);
        EXPECT_TRUE(l) << line << ": " << l.Error();
        EXPECT_TRUE(l && l->has_value()) << line;
        return l ? l->value_or(ScriptCommand{}) : ScriptCommand{};
    };
    ScriptCommand c = read(R"({"wait": 0.25})");
    EXPECT_EQ(c.kind, Kind::WAIT);
    EXPECT_DOUBLE_EQ(c.seconds, 0.25);
    EXPECT_EQ(read(R"({"swipe": "left"})").direction, SwapDirection::LEFT);
    EXPECT_EQ(read(R"({"swipe": "up"})").direction, SwapDirection::UP);
    c = read(R"({"press": [10, 20.5]})");
    EXPECT_EQ(c.kind, Kind::PRESS);
    EXPECT_EQ(c.points, (std::vector<Vec2>{{10, 20.5f}}));
    EXPECT_EQ(read(R"({"drag": [[1, 2], [3, 4]]})").points, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(read(R"({"release": true})").kind, Kind::RELEASE);
    // A tap fills one of two fields: a name goes into control and leaves the points, while a
    // position goes into points and leaves control empty. IsPointerOnly tells the two apart.
    c = read(R"({"tap": "nextButton"})");
    EXPECT_EQ(c.control, "nextButton");
    EXPECT_FALSE(c.IsPointerOnly()) << "a tap on a control needs the interface";
    c = read(R"({"tap": [5, 6]})");
    EXPECT_TRUE(c.control.empty());
    EXPECT_EQ(c.points, (std::vector<Vec2>{{5, 6}}));
    EXPECT_TRUE(c.IsPointerOnly());
    EXPECT_EQ(read(R"({"select": 2})").pair, 2);
    EXPECT_EQ(read(R"({"solve": true})").kind, Kind::SOLVE);
    EXPECT_EQ(read(R"({"dump": true})").kind, Kind::DUMP);
    // Like a tap by name, a dump is not pointer input.
    EXPECT_FALSE(read(R"({"dump": true})").IsPointerOnly());
}

TEST(ScriptReader, BadLinesNameTheLineAndTheCommand) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The messages are beginnings, not whole texts, so a case can stop where the wording no longer
    // matters to it.
    for (Case c : {
             Case{"not json", "script line 4: each line must be one JSON object with one command"},
             Case{R"([1, 2])", "script line 4: each line must be one JSON object"},
             Case{R"({"wait": 1, "dump": true})", "script line 4: each line must be one JSON"},
             Case{R"({"fly": 1})", "script line 4: unknown command \"fly\""},
             Case{R"({"wait": -1})", "script line 4 (wait): takes a number of seconds"},
             Case{R"({"wait": "x"})", "script line 4 (wait): takes a number"},
             // Past an hour the clock would step for days, or not at all once steps overflow.
             Case{R"({"wait": 21474836481})", "script line 4 (wait): takes a number of seconds"},
             Case{R"({"wait": 1e300})", "script line 4 (wait): takes a number of seconds"},
             Case{R"({"swipe": "sideways"})", "script line 4 (swipe): takes \"up\""},
             Case{R"({"swipe": 3})", "script line 4 (swipe): takes"},
             Case{R"({"press": [1]})", "script line 4 (press): takes [x, y]"},
             Case{R"({"drag": []})", "script line 4 (drag): takes a list of [x, y]"},
             Case{R"({"drag": [[1, 2], 3]})", "script line 4 (drag): takes a list"},
             Case{R"({"tap": ""})", "script line 4 (tap): takes the name of a control or [x, y]"},
             Case{R"({"select": 1.5})", "script line 4 (select): takes a pair number"},
             Case{R"({"select": -1})", "script line 4 (select): takes a pair number"},
         }) {
        // The number is passed in by the caller. The 4 here shows that it reaches the message
        // unchanged.
        auto l = ParseScriptLine(c.line, 4);
        EXPECT_FALSE(l) << c.line;
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test for a prefix.
        EXPECT_EQ(l.Error().rfind(c.message, 0), 0u) << c.line << " gave: " << l.Error();
    }
}

TEST(ScriptReader, AWholeScriptSkipsBlankLinesButCountsThem) {
    auto ok = ParseScript("{\"wait\": 1}\n\n  \r\n{\"swipe\": \"down\"}\n");
    ASSERT_TRUE(ok) << ok.Error();
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[1].line, 4);
    // A command can build an error in the reader's own form, so a failure found while playing also
    // names its line.
    EXPECT_EQ((*ok)[1].Error("why"), "script line 4 (swipe): why");
    // The parse succeeds with an empty value, so callers must check for a value as well as for an
    // error.
    EXPECT_TRUE(ParseScriptLine("  \r", 2).Value() == std::nullopt) << "a blank line is no command";

    auto bad = ParseScript("{\"wait\": 1}\n\n{\"swipe\": \"north\"}\n{\"wait\": 1}");
    EXPECT_FALSE(bad) << "nothing of a bad script is played";
    EXPECT_EQ(bad.Error().rfind("script line 3 (swipe):", 0), 0u) << bad.Error();
}
} // namespace
