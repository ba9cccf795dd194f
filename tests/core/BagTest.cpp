// The bag's order rules, removal and deleteAll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Bag.h"
#include "core/Exception.h"

namespace orvex {
namespace {

// Walks the bag the way its users do, from root->next back to the root.
std::vector<int> itemsOf(const TBag<int>& bag) {
    std::vector<int> values;
    for (auto* node = bag.root->next; node != bag.root; node = node->next)
        values.push_back(*node->item);
    return values;
}

std::string removeMessage(TBag<int>& bag, int* item) {
    try {
        bag.remove(item);
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "";
}

TEST(Bag, PlainAddsGoToTheFrontKeyedAddsToTheBackInOrderOfAdding) {
    int v[6] = {0, 1, 2, 3, 4, 5};
    const std::uint32_t low = 1, high = 5;
    TBag<int> bag;
    bag.add(&v[0]);
    bag.add(&v[1], &high);  // keys are not compared: later keyed adds go behind
    bag.add(&v[2]);
    bag.add(&v[3], &low);
    bag.add(&v[4], nullptr);  // a null key is the front
    bag.add(&v[5]);
    EXPECT_EQ(itemsOf(bag), (std::vector<int>{5, 4, 2, 0, 1, 3}));
    EXPECT_EQ(bag.getCount(), 6);
    EXPECT_EQ(*bag.getAt(0), 5);
    EXPECT_EQ(*bag.getAt(5), 3);
    EXPECT_EQ(bag.getAt(6), nullptr);
    EXPECT_EQ(bag.getAt(-1), nullptr);
}

TEST(Bag, KeyedAddToAnEmptyBagFollowsTheRoot) {
    int a = 7;
    const std::uint32_t key = 1;
    TBag<int> bag;
    bag.add(&a, &key);
    EXPECT_EQ(bag.first()->item, &a);
    EXPECT_EQ(bag.first()->next, bag.getRoot());
}

TEST(Bag, RemoveTakesTheFrontMostOfDuplicates) {
    int a = 1, b = 2;
    const std::uint32_t key = 1;
    TBag<int> bag;
    bag.add(&a);
    bag.add(&b, &key);
    bag.add(&a, &key);  // a, b, a
    auto* firstNode = bag.first();
    bag.remove(&a);
    EXPECT_EQ(itemsOf(bag), (std::vector<int>{2, 1}));
    EXPECT_NE(bag.first(), firstNode);
    EXPECT_EQ(bag.getCount(), 2);
}

TEST(Bag, RemovingTheOnlyItemLeavesAnEmptyBag) {
    int a = 1;
    TBag<int> bag;
    bag.add(&a);
    bag.remove(&a);
    EXPECT_EQ(bag.getCount(), 0);
    EXPECT_EQ(bag.getRoot()->next, bag.getRoot());
}

TEST(Bag, RemovingAnAbsentItemThrowsAndChangesNothing) {
    int a = 1, b = 2, absent = 3;
    TBag<int> empty;
    EXPECT_EQ(removeMessage(empty, &a), "Item to delete not present in teabag.");
    EXPECT_EQ(empty.getCount(), 0);

    TBag<int> bag;
    bag.add(&a);
    bag.add(&b);
    EXPECT_EQ(removeMessage(bag, &absent), "Item to delete not present in teabag.");
    EXPECT_EQ(itemsOf(bag), (std::vector<int>{2, 1}));
    EXPECT_EQ(bag.getCount(), 2);
}

// Items that, like the engine's objects, leave their bag in their destructor; some also
// delete a partner from the same bag, as an owner of another registered object might.
struct Tracked {
    TBag<Tracked>* bag;
    std::vector<int>* destroyed;
    int id;
    bool removesItself = true;
    Tracked* partner = nullptr;
    ~Tracked() {
        destroyed->push_back(id);
        if (removesItself) bag->remove(this);
        delete partner;
    }
};

TEST(Bag, DeleteAllDeletesFrontToBackAndEmptiesTheBag) {
    std::vector<int> destroyed;
    TBag<Tracked> bag;
    for (int id = 1; id <= 3; ++id) bag.add(new Tracked{&bag, &destroyed, id});
    auto* stays = new Tracked{&bag, &destroyed, 4, false};  // never removes itself
    bag.add(stays);
    bag.add(nullptr);  // a node with no item
    bag.deleteAll();
    EXPECT_EQ(destroyed, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(bag.getCount(), 0);
    EXPECT_EQ(bag.getRoot()->next, bag.getRoot());

    bag.deleteAll();  // empty: nothing happens
    EXPECT_EQ(bag.getCount(), 0);
}

TEST(Bag, DeleteAllSurvivesAnItemThatDeletesTheItemBehindIt) {
    std::vector<int> destroyed;
    TBag<Tracked> bag;
    auto* last = new Tracked{&bag, &destroyed, 3};
    bag.add(last);
    auto* second = new Tracked{&bag, &destroyed, 2};
    bag.add(second);
    auto* first = new Tracked{&bag, &destroyed, 1};
    first->partner = second;  // deleting the first also deletes the next one
    bag.add(first);
    bag.deleteAll();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bag.getCount(), 0);
}

}  // namespace
}  // namespace orvex
