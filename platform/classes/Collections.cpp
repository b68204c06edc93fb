/*
 * Owns an ordered list of items and reports changes to it through onChange_. Add, Delete and Clear
 * end in Update, which is silent while updateCount_ is above zero, so a bracketed batch gives one
 * notification. Items are made by factory_ and point back to the list through collection_, which
 * Index searches for the item's own position.
 */
#include <algorithm>

#include "platform/classes/Classes.h"

namespace zun::platform {

ZUN_PUBLISHED(TCollectionItem)
ZUN_PUBLISHED(TCollection)

TCollectionItem::~TCollectionItem() = default;

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  for (int i = 0; i < collection_->Count(); ++i)
    if (collection_->Items(i) == this) return i;
  return -1;
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool all) {
  if (collection_) collection_->Update(all ? nullptr : this);
}

TCollection::~TCollection() {
  // Items may look at their collection while they go.
  updateCount_ = 1;
  items_.clear();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(Format(SListIndexError, {std::to_string(index)}));
  return items_[size_t(index)].get();
}

TCollectionItem* TCollection::Add() {
  std::unique_ptr<TCollectionItem> item = factory_();
  item->collection_ = this;
  items_.push_back(std::move(item));
  Update(nullptr);
  return items_.back().get();
}

void TCollection::Delete(int index) {
  Items(index);  // checks the index
  items_.erase(items_.begin() + index);
  Update(nullptr);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  items_.clear();
  EndUpdate();
}

// Pairs nest: just the outermost EndUpdate notifies, and a call with the count already at zero
// does nothing.
void TCollection::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (!other) return TPersistent::Assign(source);
  if (other == this) return;
  // Mutes the Update inside each Add, so copying three items calls onChange_ once, not three
  // times.
  BeginUpdate();
  items_.clear();
  for (const auto& item : other->items_) Add()->Assign(item.get());
  EndUpdate();
}

void TCollection::Update(TCollectionItem*) {
  if (updateCount_ == 0) onChange_(this);
}

}  // namespace zun::platform
