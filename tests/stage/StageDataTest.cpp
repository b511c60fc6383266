// The stage list's operations, their log lines and the list they leave, as one table.
#include "stage/StageData.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A record is told apart by its colorCount, used here as a tag.
StagePtr Record(int32_t number, int32_t tag) {
    // The other fields keep their defaults. No stage check runs in these tests, so a tag need not
    // be a valid colour count.
    auto s = std::make_shared<Stage>();
    s->stageNumber = number;
    s->colorCount = tag;
    return s;
}

// The fields are filled by position, so a GET row has to write a 0 for the unused b before it can
// give found: {O::GET, 5, 0, 10} looks up number 5 and expects tag 10.
struct Op {
    enum Kind { ADD, ADD_NOTHING, CHANGE, SWAP, REMOVE, GET } kind;
    int a = 0;      // number (add, change, get), first number (swap), position (remove)
    int b = 0;      // tag of the new record (add, change), second number (swap)
    int found = -1; // get: tag of the record found, -1 for none
};

struct ListCase {
    const char* name;
    int initial; // records numbered 0..initial-1, tagged with their number
    std::vector<Op> ops;
    std::vector<std::pair<int, int>> list; // (tag, stageNumber) in list order afterwards
    std::vector<LogLine> log;              // every line the ops write, in order
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

LogLine Info(std::string t) {
    return {LogLevel::Info, std::move(t)};
}
LogLine Error(std::string t) {
    return {LogLevel::Error, std::move(t)};
}

const std::vector<ListCase>& Cases() {
    using O = Op;
    // Some rows expect no log line at all. After REMOVE 1 from three records, the numbers 0 and 2
    // remain; CHANGE 1 is within the count of 2 but matches no record, so it does nothing and
    // stays silent. REMOVE outside the list is silent too, while a number outside the range of
    // CHANGE or SWAP logs an error.
    static const std::vector<ListCase> cases = {
        {"AddAtCountAppends",
         2,
         {{O::ADD, 2, 10}},
         {{0, 0}, {1, 1}, {10, 2}},
         {Info("Stage2 Save Success !!")}},
        {"AddBelowCountReplaces",
         3,
         {{O::ADD, 1, 10}},
         {{0, 0}, {10, 1}, {2, 2}},
         {Info("Stage1 Save Success !!")}},
        {"AddAboveCountAppendsAndLookupFindsIt",
         2,
         {{O::ADD, 5, 10}, {O::GET, 5, 0, 10}},
         {{0, 0}, {1, 1}, {10, 5}},
         {Info("Stage5 Save Success !!"), Info("Stage Data -> stageNum : 5")}},
        {"AddNothingFails", 1, {{O::ADD_NOTHING}}, {{0, 0}}, {Error("Stage Save Fail !!")}},
        {"AddNegativeNumberFails", 1, {{O::ADD, -1, 10}}, {{0, 0}}, {Error("Stage Save Fail !!")}},
        {"ChangeReplacesByNumber",
         3,
         {{O::CHANGE, 2, 10}},
         {{0, 0}, {1, 1}, {10, 2}},
         {Info("Stage 2 Info Change Success !!")}},
        {"ChangeOfZeroFailsEvenWhenPresent",
         3,
         {{O::CHANGE, 0, 10}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Error("Stage Info Change Fail !!")}},
        {"ChangeAtCountFails",
         3,
         {{O::CHANGE, 3, 10}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Error("Stage Info Change Fail !!")}},
        {"ChangeOfNegativeNumberFails",
         3,
         {{O::CHANGE, -2, 10}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Error("Stage Info Change Fail !!")}},
        {"ChangeOfMissingNumberIsSilent",
         3,
         {{O::REMOVE, 1}, {O::CHANGE, 1, 10}},
         {{0, 0}, {2, 2}},
         {}},
        // The record numbered 1 stands at position 0, but the new one goes to position 1.
        {"ChangeWritesAtThePositionOfItsNumber",
         3,
         {{O::REMOVE, 0}, {O::CHANGE, 1, 10}},
         {{1, 1}, {10, 1}},
         {Info("Stage 1 Info Change Success !!")}},
        {"SwapExchangesAndRenumbers",
         3,
         {{O::SWAP, 0, 2}},
         {{2, 0}, {1, 1}, {0, 2}},
         {Info("Stage0 & Stage2 Swap Success !!")}},
        {"SwapWithItselfKeepsTheList",
         3,
         {{O::SWAP, 1, 1}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Info("Stage1 & Stage1 Swap Success !!")}},
        {"SwapAboveLastFails",
         3,
         {{O::SWAP, 1, 3}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Error("Stage Num Wrong !!")}},
        {"SwapOfNegativeNumberFails",
         3,
         {{O::SWAP, -1, 0}},
         {{0, 0}, {1, 1}, {2, 2}},
         {Error("Stage Num Wrong !!")}},
        {"EmptyList",
         0,
         {{O::GET, 0, 0, -1}, {O::SWAP, 0, 0}, {O::REMOVE, 0}},
         {},
         {Error("#### Can't find Stage0 ####"), Error("Stage Num Wrong !!")}},
        {"RemoveThenLookups",
         4,
         {{O::REMOVE, 1}, {O::GET, 1, 0, -1}, {O::GET, 3, 0, 3}},
         {{0, 0}, {2, 2}, {3, 3}},
         {Error("#### Can't find Stage1 ####"), Info("Stage Data -> stageNum : 3")}},
        {"RemoveOutsideTheListDoesNothing",
         2,
         {{O::REMOVE, 2}, {O::REMOVE, -1}},
         {{0, 0}, {1, 1}},
         {}},
        {"LookupFindsTheFirstOfTwoWithOneNumber",
         3,
         {{O::ADD, 5, 10}, {O::ADD, 5, 11}, {O::GET, 5, 0, 10}},
         {{0, 0}, {1, 1}, {2, 2}, {10, 5}, {11, 5}},
         {Info("Stage5 Save Success !!"), Info("Stage5 Save Success !!"),
          Info("Stage Data -> stageNum : 5")}},
    };
    return cases;
}

class StageListOps : public testing::TestWithParam<ListCase> {};

TEST_P(StageListOps, LeaveTheListAndLogAsDocumented) {
    const ListCase& c = GetParam();
    StageData data;
    // Number i equals the count each time, so every record is appended and the list starts with
    // tags, numbers and positions all equal.
    for (int i = 0; i < c.initial; ++i)
        data.AddStageInfo(Record(i, i));

    // Created after the starting records are added, because each of those adds logs a success line
    // that the expected log does not list.
    LogCapture log;
    for (const Op& op : c.ops) {
        switch (op.kind) {
        case Op::ADD:
            data.AddStageInfo(Record(op.a, op.b));
            break;
        case Op::ADD_NOTHING:
            data.AddStageInfo(nullptr);
            break;
        case Op::CHANGE:
            data.ChangeStageInfo(Record(op.a, op.b));
            break;
        case Op::SWAP:
            data.SwapStageInfo(op.a, op.b);
            break;
        case Op::REMOVE:
            data.RemoveStage(op.a);
            break;
        case Op::GET: {
            StagePtr s = data.GetStageInfo(op.a);
            // A failed lookup gives a null pointer, mapped to -1 here; the tags in the table are
            // never negative, so the two cannot be confused.
            EXPECT_EQ(s ? s->colorCount : -1, op.found) << "lookup of " << op.a;
            break;
        }
        }
    }

    // Read straight from the list and not through GetStageInfo, which would add log lines and
    // return only the first of two records sharing a number.
    std::vector<std::pair<int, int>> list;
    for (const StagePtr& s : data.Stages())
        list.emplace_back(s->colorCount, s->stageNumber);
    EXPECT_EQ(list, c.list);
    EXPECT_EQ(data.GetTotalStageCount(), static_cast<int32_t>(c.list.size()));
    // The last stage number follows from the count, not from the records: after ADD 5 to two
    // records the last one is numbered 5, yet this gives 2. An empty list gives -1.
    EXPECT_EQ(data.GetLastStageNum(), static_cast<int32_t>(c.list.size()) - 1);

    // Has to be an ASSERT: the loop indexes the captured lines by the expected count and would run
    // past the end if fewer had been written.
    ASSERT_EQ(log.Lines().size(), c.log.size());
    for (size_t i = 0; i < c.log.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].text, c.log[i].text);
        EXPECT_EQ(log.Lines()[i].level, c.log[i].level) << c.log[i].text;
    }
}

// The row names become test names, so they must be unique and keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, StageListOps, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ListCase>& i) { return i.param.name; });

TEST(StageList, SharesRecordsRatherThanCopying) {
    StageData data;
    StagePtr s = Record(0, 7);
    data.AddStageInfo(s);
    // Changed after the add on purpose: a list that had copied the record would still hold 7.
    s->colorCount = 8;
    EXPECT_EQ(data.GetStageInfo(0), s);
    EXPECT_EQ(data.GetStageInfo(0)->colorCount, 8);
}

} // namespace
