// TBag, the engine's list: a singly linked circular list of non-owned pointers with a
// root (dummy) node. Plain add() puts an item at the front; add() with an order key puts
// it at the back. TInstantiable is the interface of templates that make instances.
#pragma once

#include <cstdint>

#include "core/Exception.h"

namespace orvex {

template <class T>
struct TBagNode {
    T* item = nullptr;
    TBagNode* next = nullptr;
    const void* orderKey = nullptr;   // only whether it is null matters
};

template <class T>
class TBag {
public:
    using Node = TBagNode<T>;

    TBag() : count(0), root(new Node) { root->next = root; }
    ~TBag() {
        clear();
        delete root;
    }
    TBag(const TBag&) = delete;
    TBag& operator=(const TBag&) = delete;

    void add(T* item) { add(item, nullptr); }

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

    void remove(T* item) {
        for (Node* current = root; current->next != root; current = current->next) {
            Node* candidate = current->next;
            if (candidate->item == item) {
                current->next = candidate->next;
                delete candidate;
                --count;
                return;
            }
        }
        throw Exception("Item to delete not present in teabag.");
    }

    void clear() {
        Node* node = root->next;
        while (node != root) {
            Node* following = node->next;
            delete node;
            node = following;
        }
        root->next = root;
        count = 0;
    }

    // Deletes every item, front to back. Items may remove themselves from this bag in
    // their destructors: the walk takes each node's successor before the deletion.
    void deleteAll() {
        Node* node = root->next;
        while (node != root) {
            Node* following = node->next;
            T* item = node->item;
            if (item != nullptr) delete item;
            node = following;
        }
        clear();
    }

    // The item index steps after the first; nullptr when index is at or past the end.
    T* getAt(std::int32_t index) const {
        if (index < 0 || index >= count) return nullptr;
        Node* node = root->next;
        for (std::int32_t i = 0; i < index; ++i) node = node->next;
        return node->item;
    }

    std::int32_t getCount() const { return count; }

    // Walking: first() .. until the node is getRoot().
    Node* first() const { return root->next; }
    Node* getRoot() const { return root; }

protected:
    std::int32_t count;
    Node* root;
};

template <class T>
class TInstantiable {
public:
    virtual T* createInstance() = 0;

protected:
    ~TInstantiable() = default;   // never destroyed through this interface
};

}  // namespace orvex
