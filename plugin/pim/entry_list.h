// The store's list shape: a count and a head of entries doubly linked through their own next/prev.
#pragma once
#include <windows.h>

#include <memory>

// The band of an entry that its view has not drawn: no tap inside the item falls in it.
constexpr LONG kEntryNotDrawn = -10;

// Each entry type provides `double sortKeyOf(const Entry&)`, found by argument-dependent lookup.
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

  // Sorted insertion: in front of the head only when the head's key is strictly greater, otherwise
  // after the last of the leading entries whose following entry's key is smaller than the new key.
  Entry* insert(std::unique_ptr<Entry> owned) {
    Entry* entry = owned.release();
    if (!entry) return nullptr;
    double key = sortKeyOf(*entry);
    entry->next = nullptr;
    entry->prev = nullptr;
    if (!head_ || sortKeyOf(*head_) > key) {
      entry->next = head_;
      if (head_) head_->prev = entry;
      head_ = entry;
    } else {
      Entry* reached = head_;
      while (reached->next && sortKeyOf(*reached->next) < key) reached = reached->next;
      entry->next = reached->next;
      entry->prev = reached;
      if (reached->next) reached->next->prev = entry;
      reached->next = entry;
    }
    ++count_;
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
    entry->next = nullptr;
    entry->prev = nullptr;
    --count_;
    return std::unique_ptr<Entry>(entry);
  }

  void remove(Entry* entry) { unlink(entry); }

  void clear() {
    while (head_) remove(head_);
  }

  // Takes every entry of other in its order; other becomes empty. This list must be empty.
  void takeOver(EntryList& other) {
    clear();
    head_ = other.head_;
    count_ = other.count_;
    other.head_ = nullptr;
    other.count_ = 0;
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

  LONG count_ = 0;
  Entry* head_ = nullptr;
};
