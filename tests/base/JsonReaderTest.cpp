// The field reader's messages (each names the path of the faulty field) and the result type.
#include "base/JsonReader.h"
#include "base/Result.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stage 0 holds a single field and stage 1 one value for nearly each kind of fault, so paths below
// depend on this order. The numbers sit just past a limit: 3000000000 is above the int32 maximum
// of 2147483647, -3000000000 is below its minimum, 18446744073709551615 is 2^64 - 1 and too large
// for int64, and 1e300 is far above the largest float, about 3.4e38.
const char* kDoc = R"({"stages": [{"n": 1}, {"teleportIndex": [{"exitIndex": [2, "3"]}],
    "big": 3000000000, "low": -3000000000, "huge": 18446744073709551615, "half": 0.5,
    "far": 1e300, "name": "x", "on": true, "list": [], "empty": {}}]})";

// One row of the fault table: `read` makes the faulty access on a reader of its own, and the
// message left in that reader must equal `error` exactly, path and wording alike.
struct Fault {
    const char* name;
    std::function<void(JsonField)> read; // given the document's root
    const char* error;                   // the reader's whole message afterwards
};

TEST(JsonReader, NamesThePathOfTheFirstFault) {
    const Fault faults[] = {
        {"DeepElement",
         [](JsonField r) { r["stages"][1]["teleportIndex"][0]["exitIndex"][1].Int(); },
         "stages[1].teleportIndex[0].exitIndex[1]: expected an integer"},
        {"MissingMember", [](JsonField r) { r["stages"][0].Required("coinIndex"); },
         "stages[0]: missing field \"coinIndex\""},
        {"MissingAtTheTop", [](JsonField r) { r.Required("version"); },
         "missing field \"version\""},
        {"TypedReadOfAMissingField", [](JsonField r) { r["stages"][0]["speed"].Number(); },
         "stages[0]: missing field \"speed\""},
        {"ElementPastTheEnd", [](JsonField r) { r["stages"][5].ExpectObject(); },
         "stages[5]: missing"},
        {"AboveInt32", [](JsonField r) { r["stages"][1]["big"].Int(); },
         "stages[1].big: integer out of range"},
        {"BelowInt32", [](JsonField r) { r["stages"][1]["low"].Int(); },
         "stages[1].low: integer out of range"},
        {"AboveInt64", [](JsonField r) { r["stages"][1]["huge"].Int(); },
         "stages[1].huge: integer out of range"},
        {"Fraction", [](JsonField r) { r["stages"][1]["half"].Int(); },
         "stages[1].half: expected an integer"},
        {"BeyondFloat", [](JsonField r) { r["stages"][1]["far"].Number(); },
         "stages[1].far: number out of range"},
        {"NotText", [](JsonField r) { r["stages"][1]["on"].String(); },
         "stages[1].on: expected a string"},
        {"NotABool", [](JsonField r) { r["stages"][1]["name"].Bool(); },
         "stages[1].name: expected true or false"},
        {"NotAList", [](JsonField r) { r["stages"][1]["empty"].ExpectArray(); },
         "stages[1].empty: expected a list"},
        {"OwnWording", [](JsonField r) { r["stages"][1]["list"].ExpectObject("expected {\"x\"}"); },
         "stages[1].list: expected {\"x\"}"},
        {"UnknownField", [](JsonField r) { r["stages"][0].OnlyFields({"m"}); },
         "stages[0]: unknown field \"n\""},
        {"OptionalOfTheWrongType",
         [](JsonField r) {
             // A failed optional read must return false and leave its target untouched, so the 7
             // has to survive the attempt to read "x" as an integer.
             int32_t n = 7;
             EXPECT_FALSE(r["stages"][1]["name"].Read(n));
             EXPECT_EQ(n, 7);
         },
         "stages[1].name: expected an integer"},
        {"OnlyTheFirstIsKept",
         [](JsonField r) {
             // Two faults in a row: 0.5 is not an integer, then "x" is not a bool. The second must
             // not overwrite the first message.
             r["stages"][1]["half"].Int();
             r["stages"][1]["name"].Bool();
         },
         "stages[1].half: expected an integer"},
    };
    // The text is parsed once for the whole table; only the reader is made anew for each row.
    auto doc = ParseJson(kDoc);
    ASSERT_TRUE(doc) << doc.Error();
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // A reader keeps its first error, so one shared by the rows would report the first row's
        // message for all of them.
        JsonReader reader(doc.Value());
        f.read(reader.Root());
        EXPECT_FALSE(reader.Ok());
        EXPECT_EQ(reader.Error(), f.error);
    }
}

// `Read` returns true for an absent field as well: true means that there was no fault, not that a
// value was found. A caller therefore sets its default first and reads over it.
TEST(JsonReader, ReadsPresentFieldsAndLeavesAbsentOnesAlone) {
    auto doc = ParseJson(kDoc);
    ASSERT_TRUE(doc);
    JsonReader reader(doc.Value());
    JsonField s = reader.Root()["stages"][1];
    // Each starting value differs from the one in the document, so a read that does nothing is
    // noticed; 4.5 belongs to the field that does not exist and must come out unchanged.
    std::string name = "default";
    bool on = false;
    float half = 0, absent = 4.5f;
    int32_t n = 0;
    EXPECT_TRUE(s["name"].Read(name));
    EXPECT_TRUE(s["on"].Read(on));
    EXPECT_TRUE(s["half"].Read(half));
    EXPECT_TRUE(s["nothing"].Read(absent));
    EXPECT_TRUE(reader.Root()["stages"][0]["n"].Read(n));
    EXPECT_EQ(s["teleportIndex"][0]["exitIndex"][0].Int(), 2);
    EXPECT_EQ(s["list"].Size(), 0u);
    EXPECT_EQ(reader.Root()["stages"].Size(), 2u);
    EXPECT_TRUE(reader.Root()["stages"][0].OnlyFields({"n"}));
    // Asking whether a field is present records no fault, which the check of `Ok` further down
    // confirms for this lookup and all the reads above it.
    EXPECT_FALSE(s["nothing"].Present());
    EXPECT_FALSE(s["name"]["inside"].Present()); // members of a scalar are absent, not a fault
    EXPECT_TRUE(reader.Ok()) << reader.Error();
    EXPECT_EQ(name, "x");
    EXPECT_TRUE(on);
    EXPECT_EQ(half, 0.5f);
    EXPECT_EQ(absent, 4.5f);
    EXPECT_EQ(n, 1);
}

TEST(JsonReader, ReplacesAListOnlyWhenEveryElementIsGood) {
    auto doc = ParseJson(R"({"good": [1, 2, 3], "bad": [4, "5", 6], "one": 7})");
    ASSERT_TRUE(doc);
    auto element = [](JsonField n) { return n.Int(); };
    JsonReader reader(doc.Value());
    // The list starts with a 9 to show that a good read replaces the old content and does not
    // append to it.
    std::vector<int32_t> list{9};
    EXPECT_TRUE(ReadList(reader.Root()["good"], list, element));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2, 3}));
    // The fault is at element 1, after the 4 was already readable. The list must still hold 1, 2,
    // 3, with no 4 in it.
    EXPECT_FALSE(ReadList(reader.Root()["bad"], list, element));
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(reader.Error(), "bad[1]: expected an integer");

    // The first reader already holds the error of "bad[1]" and would keep it, so the next message
    // needs a new reader.
    JsonReader other(doc.Value());
    // The last argument replaces the wording after the path when the field is not a list at all.
    EXPECT_FALSE(ReadList(other.Root()["one"], list, element, "expected a list of counts"));
    EXPECT_EQ(other.Error(), "one: expected a list of counts");
}

// Besides broken or unfinished text this covers a trailing comma, a second value or stray word
// after a complete one, and a byte, 0xff, that can't occur in UTF-8. `ParseJson` and `IsJsonText`
// have to agree on every case.
TEST(ParseJson, RefusesTextThatIsNotJson) {
    for (const char* text :
         {"", "{", "[1, 2", "stages: none", "{\"a\": 1,}", "{} {}", "[1] x", "\"a\xff\""}) {
        auto doc = ParseJson(text);
        EXPECT_FALSE(doc) << text;
        EXPECT_EQ(doc.Error(), "not a JSON text");
        EXPECT_FALSE(IsJsonText(text)) << text;
    }
}

TEST(ParseJson, ReadsEveryKindOfValue) {
    const char* text = R"( {"a": [1, -2, 2.5, 1e3, 18446744073709551615], "b": {"c": null},
                           "d": true, "e": "x\u00e9"} )";
    auto doc = ParseJson(text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc.Value(), nlohmann::json::parse(text));
    // 2^64 - 1 fits neither int64 nor, exactly, a double, so it must be kept as an unsigned
    // integer.
    EXPECT_TRUE(doc.Value()["a"][4].is_number_unsigned());
    EXPECT_TRUE(IsJsonText(text));
}

// Any nonzero remainder counts as odd: 8 gives 4, while 7 gives the failure "7 is odd".
Result<int> Half(int n) {
    if (n % 2) return Failure(std::to_string(n) + " is odd");
    return n / 2;
}

// For a result without a value, the empty braces are the success.
Result<void> Save(bool works) {
    if (!works) return Failure("cannot write");
    return {};
}

TEST(Result, HoldsAValueOrSaysWhyNot) {
    auto good = Half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(good.Value(), 4);
    EXPECT_TRUE(good.Error().empty());

    // `Within` puts its text and a colon in front of an error, and passes a success through with
    // its value unchanged, as the next check with 6 shows.
    auto bad = Half(7).Within("stages.json");
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.Error(), "stages.json: 7 is odd");
    EXPECT_EQ(Half(6).Within("unused").Value(), 3);

    EXPECT_TRUE(Save(true));
    EXPECT_EQ(Save(false).Within("out").Error(), "out: cannot write");
    // A failure without words still fails.
    Result<void> silent = Failure("");
    // An empty reason must not look like success, whose error text is empty, so the result
    // supplies some text of its own.
    EXPECT_FALSE(silent);
    EXPECT_FALSE(silent.Error().empty());
}

} // namespace
