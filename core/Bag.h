/// @file
/// TBag, the engine's list: a singly linked circular list of non-owned pointers with a
/// root (dummy) node. Plain add() puts an item at the front; add() with an order key puts
/// it at the back. TInstantiable is the interface of templates that make instances.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Exception.h"

namespace orvex {

/// @addtogroup objects
/// @{

template <class T>
/// One link of a TBag: the item (not owned) and the next node.
struct TBagNode {
    T* item = nullptr;               ///< The item; null in the root node.
    TBagNode* next = nullptr;        ///< The following node; the last one points back at the root.
    const void* orderKey = nullptr;  ///< only whether it is null matters
};

template <class T>
/// The engine's list: a circular list of pointers it does not own, with a root node.
/// Items added without an order key go to the front, with one to the back.
class TBag {
public:
    using Node = TBagNode<T>;  ///< A link of this bag.

    TBag() : count(0), root(new Node) { root->next = root; }
    ~TBag() {
        clear();
        delete root;
    }
    TBag(const TBag&) = delete;
    TBag& operator=(const TBag&) = delete;

    /// Adds item at the front. The bag never owns it.
    void add(T* item) { add(item, nullptr); }

    /// Adds item at the front (orderKey null) or at the back (any other key).
    void add(T* item, const void* orderKey) {
        Node* node = new Node;
        node->item = item;
        node->orderKey = orderKey;
        Node* after = root;
        if (orderKey != nullptr) {
            while (after->next != root) after = after->next;
        }
        node->next = after->next;
        after->next = node;
        ++count;
    }

    /// Removes the first node holding item. Throws Exception when it is not there.
    void remove(T* item) {
        for (Node* current = root; current->next != root; current = current->next) {
            Node* candidate = current->next;
            if (candidate->item == item) {
                if (candidate == watched) {
                    watched = candidate->next;
                    watchedRemoved = true;
                }
                current->next = candidate->next;
                delete candidate;
                --count;
                return;
            }
        }
        throw Exception("Item to delete not present in teabag.");
    }

    /// Removes every node; the items themselves are left alone.
    void clear() {
        Node* node = root->next;
        while (node != root) {
            Node* following = node->next;
            delete node;
            node = following;
        }
        root->next = root;
        count = 0;
        if (watched != nullptr) {
            watched = root;
            watchedRemoved = true;
        }
    }

    /// Deletes every item, front to back. Items may remove themselves from this bag in
    /// their destructors, and may delete other items of it too: the walk always goes on
    /// from the current first node, never from a node it took before the deletion.
    void deleteAll() {
        while (root->next != root) {
            Node* node = root->next;
            T* item = node->item;
            if (item != nullptr) delete item;
            if (root->next == node) {  // the item did not take its node out: drop it
                root->next = node->next;
                delete node;
                --count;
            }
        }
        clear();
    }

    /// The item index steps after the first; nullptr when index is at or past the end.
    T* getAt(std::int32_t index) const {
        if (index < 0 || index >= count) return nullptr;
        Node* node = root->next;
        for (std::int32_t i = 0; i < index; ++i) node = node->next;
        return node->item;
    }

    /// The number of items.
    std::int32_t getCount() const { return count; }

    /// Walking: first() .. until the node is getRoot().
    Node* first() const { return root->next; }
    /// The root node, at which a walk from first() ends.
    Node* getRoot() const { return root; }

    /// A walk that calls out to code which may remove items watches its current node:
    /// when that node is removed, the bag moves the watch on to the node that followed it
    /// (the root after clear()), so the walk resumes there instead of at a freed node.
    void watch(Node* node) {
        watched = node;
        watchedRemoved = false;
    }
    /// Ends the watch of watch().
    void unwatch() {
        watched = nullptr;
        watchedRemoved = false;
    }
    /// True when the watched node was removed since watch().
    bool watchedWasRemoved() const { return watchedRemoved; }
    /// The watched node: the one given to watch() or, after its removal, its follower.
    Node* watchedNode() const { return watched; }

    /// Plain fields, as the bag's users walk it directly: root->next is the first node, and
    /// the walk ends when it comes back to root. Change them only through the bag.
    std::int32_t count;
    Node* root;  ///< The root node (owned by the bag).

private:
    Node* watched = nullptr;
    bool watchedRemoved = false;
};

template <class T>
/// Something that makes a fresh instance of itself for each user, such as an Animation
/// (whose instances each run on their own) or a DirectionalImage.
class TInstantiable {
public:
    /// A new instance, owned by the caller (a sprite made from this deletes its own).
    virtual T* createInstance() = 0;

protected:
    ~TInstantiable() = default;  ///< never destroyed through this interface
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
