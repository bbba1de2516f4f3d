// The store's list shape: a count and a head of entries doubly linked through their own next/prev.
#pragma once
#include <windows.h>

#include <iterator>
#include <map>
#include <memory>

// The band of an entry that its view has not drawn: no tap inside the item falls in it.
constexpr LONG kEntryNotDrawn = -10;

// Each entry type provides `double sortKeyOf(const Entry&)`, found by argument-dependent lookup.
// Entries change their keys only while the list is resorted, so the list is in key order whenever an
// entry is inserted; the insertion place is then found in an ordered index of the entries by key, which
// holds them in list order, so a long list takes each new entry, and gives up each one, in log n.
template <typename Entry>
class EntryList {
 public:
  EntryList() = default;
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;
  ~EntryList() { clear(); }

  LONG count() const { return count_; }
  Entry* head() const { return head_; }
  bool empty() const { return head_ == nullptr; }
  // Counts every insertion and removal, so what is worked out from the list can tell it is out of date.
  unsigned long changes() const { return changes_; }

  // Sorted insertion: in front of the head only when the head's key is strictly greater, otherwise
  // after the last of the leading entries whose following entry's key is smaller than the new key.
  // In a list in key order that is in front of the first entry after the head whose key is not smaller.
  Entry* insert(std::unique_ptr<Entry> owned) {
    if (!owned) return nullptr;
    if (!orderKnown_) learnOrder();
    const double key = sortKeyOf(*owned);
    // In front of the first entry after the head whose key is not smaller; in front of the head only when
    // its key is greater (an equal key goes after it).
    auto place = order_.lower_bound(key);
    if (head_ && !(sortKeyOf(*head_) > key) && place == order_.begin()) ++place;
    Entry* preceding = place == order_.begin() ? nullptr : std::prev(place)->second;
    Entry* following = preceding ? preceding->next : head_;
    order_.emplace_hint(place, key, owned.get());
    Entry* entry = owned.release();
    entry->prev = preceding;
    entry->next = following;
    if (preceding) {
      preceding->next = entry;
    } else {
      head_ = entry;
    }
    if (following) following->prev = entry;
    ++count_;
    ++changes_;
    return entry;
  }

  // Unlinks an entry of this list and hands it back.
  std::unique_ptr<Entry> unlink(Entry* entry) {
    if (entry->prev) {
      entry->prev->next = entry->next;
    } else {
      head_ = entry->next;
    }
    if (entry->next) entry->next->prev = entry->prev;
    if (orderKnown_) dropFromOrder(entry);
    entry->next = nullptr;
    entry->prev = nullptr;
    --count_;
    ++changes_;
    return std::unique_ptr<Entry>(entry);
  }

  void remove(Entry* entry) { unlink(entry); }

  void clear() {
    while (head_) remove(head_);
    order_.clear();
    orderKnown_ = true;
  }

  // Takes every entry of other in its order; other becomes empty. This list must be empty.
  void takeOver(EntryList& other) {
    clear();
    head_ = other.head_;
    count_ = other.count_;
    order_.swap(other.order_);
    orderKnown_ = other.orderKnown_;
    other.head_ = nullptr;
    other.count_ = 0;
    other.order_.clear();
    other.orderKnown_ = true;
    ++changes_;
    ++other.changes_;
  }

  // Re-inserts every entry by the insertion rule, from the head, into an empty list and back again;
  // each re-inserted entry starts undrawn, as a fresh copy would.
  void resort() {
    EntryList scratch;
    moveAllInto(*this, scratch);
    moveAllInto(scratch, *this);
  }

 private:
  static void moveAllInto(EntryList& from, EntryList& to) {
    while (from.head_) {
      std::unique_ptr<Entry> entry = from.unlink(from.head_);
      entry->bandTop = kEntryNotDrawn;
      entry->bandBottom = kEntryNotDrawn;
      to.insert(std::move(entry));
    }
  }

  // The index loses the unlinked entry where its key finds it (the ends at once, else among its equal keys);
  // an entry whose key moved since it was indexed leaves the order to be read again at the next insertion.
  void dropFromOrder(const Entry* entry) {
    if (order_.empty()) return forgetOrder();
    if (std::prev(order_.end())->second == entry) {
      order_.erase(std::prev(order_.end()));
      return;
    }
    if (order_.begin()->second == entry) {
      order_.erase(order_.begin());
      return;
    }
    auto [first, last] = order_.equal_range(sortKeyOf(*entry));
    for (auto it = first; it != last; ++it) {
      if (it->second == entry) {
        order_.erase(it);
        return;
      }
    }
    forgetOrder();
  }
  void forgetOrder() {
    order_.clear();
    orderKnown_ = false;
  }
  void learnOrder() {
    order_.clear();
    for (Entry* entry = head_; entry; entry = entry->next) order_.emplace_hint(order_.end(), sortKeyOf(*entry), entry);
    orderKnown_ = true;
  }

  LONG count_ = 0;
  Entry* head_ = nullptr;
  std::multimap<double, Entry*> order_;  // the entries by key, in list order, while orderKnown_
  bool orderKnown_ = true;
  unsigned long changes_ = 0;
};
