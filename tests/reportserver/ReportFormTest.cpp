// The report endpoint's checks of form bodies and event batches.
#include <gtest/gtest.h>

#include "ReportForm.h"

namespace {
// The smallest acceptable report: the six required fields in their required order. The cases below
// append to it. Its %2D is a hyphen, which needs no escape but may have one.
const char* kGood = "cc=KR&platform=android&package_name=com.gridglow.game"
                    "&cuid=0123456789abcdef0123456789abcdef&idfv=device%2D1&access_type=install";

// The names come back as b, a, c, d, so they are not sorted. In "x+y%21" the plus becomes a space
// and %21 an exclamation mark, and "d=" is a field with an empty value, not an error.
TEST(ReportForm, DecodesFieldsInOrderWithEscapesAndPlus) {
    auto form = ParseUrlEncoded("b=1&a=x+y%21&c=%ED%95%9C&d=");
    ASSERT_TRUE(form) << form.Error();
    FormFields want{{"b", "1"}, {"a", "x y!"}, {"c", "\xED\x95\x9C"}, {"d", ""}};
    EXPECT_EQ(*form, want);
}

TEST(ReportForm, RefusesMalformedBodies) {
    // In order: an escape cut short, one that is not hex, a field without an equals sign, alone
    // and after a good one, then three that decode to bad UTF-8: an overlong slash, a surrogate,
    // and a byte that UTF-8 never uses.
    for (const char* body : {"a=%4", "a=%zz", "a", "a=1&b", "a=%C0%AF", "a=%ED%A0%80", "a=%FF"}) {
        auto form = ParseUrlEncoded(body);
        EXPECT_FALSE(form) << body;
        EXPECT_FALSE(form.Error().empty()) << body;
    }
}

// The optional fields follow the six required ones: idfa first, then network with
// deeplink_content, which may be empty but not absent.
TEST(ReportForm, AccessFormChecks) {
    struct Case {
        // A std::string because several bodies are joined from kGood at run time.
        std::string body;
        std::string problem; // empty: accepted
    } cases[] = {
        {kGood, ""},
        {std::string(kGood) + "&idfa=AAAA", ""},
        {std::string(kGood) + "&idfa=AAAA&network=facebook&deeplink_content=", ""},
        {std::string(kGood) + "&network=facebook&deeplink_content=x", ""},
        {std::string(kGood) + "&network=facebook", "\"network\" without \"deeplink_content\""},
        {std::string(kGood) + "&extra=1", "unexpected field \"extra\""},
        {"platform=android&cc=KR", "field 1 is \"platform\", expected \"cc\""},
        {"cc=KR&platform=android", "missing field \"package_name\""},
        {"cc=KR&platform=android&package_name=p&cuid=0123456789ABCDEF0123456789ABCDEF&idfv=1"
         "&access_type=install",
         "\"cuid\" is not 32 lowercase hex digits"},
        {"cc=KR&platform=android&package_name=p&cuid=0123&idfv=1&access_type=install",
         "\"cuid\" is not 32 lowercase hex digits"},
        {"cc=KR&platform=android&package_name=p&cuid=0123456789abcdef0123456789abcdef&idfv=1"
         "&access_type=first",
         "\"access_type\" is not install or access"},
        {"cc=KR&platform=pc&package_name=p&cuid=0123456789abcdef0123456789abcdef&idfv=1"
         "&access_type=access",
         "\"platform\" is not android, ios or unknown"},
    };
    for (const auto& c : cases) {
        auto form = ParseUrlEncoded(c.body);
        // Every body here decodes, so the problem compared below comes from the form check and not
        // from the decoder.
        ASSERT_TRUE(form) << c.body << ": " << form.Error();
        // Only the first problem is reported: the body that starts with platform also lacks
        // fields, yet the answer names just the wrong order. Fields are counted from 1.
        EXPECT_EQ(CheckAccessForm(*form), c.problem) << c.body;
    }
}

// Messages give the path to the faulty value, with events counted from 0: in the batch whose
// second event has no value, that is events[1].
TEST(ReportForm, EventBatchChecks) {
    struct Case {
        const char* body;
        std::string problem; // empty: accepted
        // Matters for accepted batches only, so the refused cases leave it at its default.
        size_t count = 0;
    } cases[] = {
        {R"([{"name":"try","value":1.0,"params":{"retention":0,"stage":1}}])", "", 1},
        {"[]", "", 0},
        {R"({"name":"try"})", "events: expected a list"},
        {"[1", "not a JSON text"},
        {"[1]", "events[0]: expected an object"},
        {R"([{"value":1,"params":{}}])", "events[0]: missing field \"name\""},
        {R"([{"name":"","value":1,"params":{}}])", "events[0].name: expected a name"},
        {R"([{"name":"a","value":1,"params":{}},{"name":"b","params":{}}])",
         "events[1]: missing field \"value\""},
        {R"([{"name":"a","value":1,"params":[]}])", "events[0].params: expected an object"},
        {R"([{"name":"a","value":1,"params":{"stage":"1"}}])",
         "events[0].params.stage: expected an integer"},
    };
    for (const auto& c : cases) {
        auto batch = CheckEventBatch(c.body);
        // An accepted batch has an empty error text, so this one comparison serves both kinds of
        // case.
        EXPECT_EQ(batch.Error(), c.problem) << c.body;
        // An empty list is accepted with a count of 0, which is not the same as a refusal.
        if (c.problem.empty()) EXPECT_EQ(batch, c.count) << c.body;
    }
}
} // namespace
