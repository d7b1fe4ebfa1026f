/*
 * Runs sortArraysByRank on hand-built JSON documents and compares the order of the ids it leaves
 * behind. The call changes the document in place, so a test builds its input, sorts it and reads
 * the arrays back, mostly through ids(). Besides the order itself, the tests pin down which arrays
 * are reached, what happens when "Rank" is not text, and that deep nesting does not stop the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transform/rank_ordering.h"

using namespace paramtrans;

namespace {

Json item(const std::string& rank, int id) { return {{"Rank", rank}, {"id", id}}; }

// Bare numbers come out negated so that they cannot be taken for an id: item 1, the number 7 and
// item 3 give {1, -7, 3}. An object without "id" makes at() throw.
std::vector<int> ids(const Json& array) {
    std::vector<int> out;
    for (const Json& element : array)
        out.push_back(element.is_object() ? element.at("id").get<int>() : -element.get<int>());
    return out;
}

// Ranked items end in the order Cosmetic, Default, Critical on the places
// ranked items held; every other item keeps its place. Not stable.
TEST(RankOrdering, SortsRankedItemsAroundUnrankedOnes) {
    struct Case {
        const char* what;
        Json array;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"reversed", {item("Critical", 1), item("Default", 2), item("Cosmetic", 3)}, {3, 2, 1}},
        {"equal ranks swap", {item("Default", 1), item("Default", 2), item("Cosmetic", 3)}, {3, 2, 1}},
        {"lower case is no rank", {item("Critical", 1), item("critical", 2), item("Cosmetic", 3)}, {3, 2, 1}},
        {"bare number stays", {item("Critical", 1), Json(7), item("Cosmetic", 3), item("Default", 4)}, {3, -7, 4, 1}},
        {"no Rank member stays", {item("Critical", 1), Json{{"id", 2}}, item("Cosmetic", 3)}, {3, 2, 1}},
        {"rank key is exact", {Json{{"rank", "Critical"}, {"id", 1}}, item("Cosmetic", 2)}, {1, 2}},
    };
    for (const Case& c : cases) {
        Json document = {{"Sizes", c.array}};
        sortArraysByRank(document);
        EXPECT_EQ(ids(document["Sizes"]), c.expected) << c.what;
    }
}

TEST(RankOrdering, ReachesArraysThroughObjectsOnly) {
    Json inner = {item("Critical", 1), item("Cosmetic", 2)};
    Json document = {{"Group",
                      {{"Entry",
                        {{"Array",
                          {Json{{"Rank", "Critical"}, {"id", 1}, {"Array", inner}},
                           Json{{"Rank", "Cosmetic"}, {"id", 2}, {"Array", inner}}}}}}}}};
    sortArraysByRank(document);
    const Json& outer = document["Group"]["Entry"]["Array"];
    EXPECT_EQ(ids(outer), (std::vector<int>{2, 1}));
    // The element now in front is the one with id 2, and its own array is still Critical before
    // Cosmetic: an array held by an array element is not sorted.
    EXPECT_EQ(ids(outer[0]["Array"]), (std::vector<int>{1, 2}));

    // The document itself may be the array to sort.
    Json top = {item("Critical", 1), item("Cosmetic", 2)};
    sortArraysByRank(top);
    EXPECT_EQ(ids(top), (std::vector<int>{2, 1}));

    Json text = "Critical";
    sortArraysByRank(text);
    EXPECT_EQ(text, "Critical");
}

TEST(RankOrdering, RankThatIsNotTextRaisesTheTypeError) {
    Json document = {{"a", {item("Critical", 1), item("Cosmetic", 2)}}, {"b", {Json{{"Rank", 3}}, item("Default", 3)}}};
    try {
        sortArraysByRank(document);
        // Without this, a call that throws nothing would leave the try block unnoticed.
        FAIL() << "no exception";
    } catch (const nlohmann::json::type_error& e) {
        EXPECT_EQ(std::string(e.what()), "[json.exception.type_error.302] type must be string, but is number");
    }
    // Members are taken in key order: "a" was sorted before "b" failed.
    EXPECT_EQ(ids(document["a"]), (std::vector<int>{2, 1}));
}

// A document nested far deeper than any stack allows is walked all the same.
TEST(RankOrdering, DeepDocumentDoesNotExhaustTheStack) {
    Json document;
    Json* level = &document;
    // operator[] turns a null value into an object and adds the member, so each round goes one
    // level down without recursion.
    for (int i = 0; i < 1000000; ++i) level = &(*level)["g"];
    *level = {item("Critical", 1), item("Cosmetic", 2)};
    sortArraysByRank(document);
    EXPECT_EQ(ids(*level), (std::vector<int>{2, 1}));
}

}  // namespace
