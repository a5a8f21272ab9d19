/*
 * Checks a table that maps object addresses to values, through filling, growth, repeated keys and
 * emptying. The objects stay in place in vectors or locals while the table is in use, because it
 * is their address that identifies them.
 */
#include "render/litehtml/address_table.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace vellis::native {
namespace {

struct Record {
    int id = 0;
};

TEST(AddressTable, KeepsEveryValueThroughItsGrowth) {
    // Objects side by side, as a page's elements are: addresses one stride apart.
    std::vector<Record> records(5000);
    AddressTable<Record, std::size_t> table;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(table.Emplace(&records[i], i), i);
        // Looking up all earlier keys after each insertion would take millions of lookups, so it
        // happens at 0, 997 and so on up to 4985.
        if (i % 997 == 0) {
            for (std::size_t j = 0; j <= i; ++j) ASSERT_NE(table.Find(&records[j]), nullptr) << j << " after " << i;
        }
    }
    EXPECT_EQ(table.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t* found = table.Find(&records[i]);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, i);
    }
}

TEST(AddressTable, KeepsTheFirstValueOfAnAddress) {
    Record a, b;
    AddressTable<Record, double> table;
    EXPECT_EQ(table.Find(&a), nullptr);
    table.Emplace(&a, 1.5);
    // The second value is dropped, and Emplace returns the stored 1.5.
    EXPECT_EQ(table.Emplace(&a, 2.5), 1.5);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.Find(&b), nullptr);
}

TEST(AddressTable, EmptiedTablesFindNothingAndFillAgain) {
    std::vector<Record> records(300);
    // Both ways of emptying must leave a table that finds none of its old addresses and accepts
    // new ones.
    for (const bool release : {false, true}) {
        AddressTable<Record, int> table;
        for (Record& record : records) table.Emplace(&record, 7);
        if (release) {
            table.Release();
        } else {
            table.Clear();
        }
        EXPECT_EQ(table.size(), 0u) << (release ? "released" : "cleared");
        for (Record& record : records) EXPECT_EQ(table.Find(&record), nullptr) << (release ? "released" : "cleared");
        table.Emplace(&records[3], 9);
        ASSERT_NE(table.Find(&records[3]), nullptr);
        EXPECT_EQ(*table.Find(&records[3]), 9);
    }
}

}  // namespace
}  // namespace vellis::native
