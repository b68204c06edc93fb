/*
 * Implements string lists and a plain pointer list. TStrings builds its bulk operations from
 * Count, Get, Add, Insert, Delete and Clear, while TStringList keeps the items in a vector and
 * adds sorting and duplicate rules. Updates nest through a counter, so a bulk change made between
 * BeginUpdate and EndUpdate ends in a single change notification. In a sorted list, Add finds the
 * position by binary search, and both the search and the sort rely on CompareText.
 */
#include <algorithm>

#include "platform/classes/Classes.h"

namespace zun::platform {

// Publishes the whole contents as one list property; writing it through SetVector replaces the old
// items.
ZUN_PUBLISHED(TStrings, TextListProp("Strings", &TStrings::ToVector, &TStrings::SetVector))
ZUN_PUBLISHED(TStringList)
ZUN_REGISTER_CLASS(TStringList)

namespace {

// Ignores case for ASCII letters only and compares other bytes as unsigned values. If one string
// is a prefix of the other, the shorter comes first. Sort and Find must both use this order.
int CompareText(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

void TStrings::Put(int index, const std::string& s) {
  BeginUpdate();
  Delete(index);
  Insert(index, s);
  EndUpdate();
}

int TStrings::Add(const std::string& s) {
  int index = Count();
  Insert(index, s);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  int n = other.Count();  // taken first, so adding a list to itself ends
  for (int i = 0; i < n; ++i) Add(other.Get(i));
  EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Get(i), s) == 0) return i;
  return -1;
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  Clear();
  size_t i = 0, n = text.size();
  // CR, LF and CRLF each end one line. "a\r\n\r\nb" gives a, an empty line and b, while a line
  // break at the very end adds no extra empty item.
  while (i < n) {
    size_t start = i;
    while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
    Add(text.substr(start, i - start));
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    std::string s = Get(i);
    // An empty item is quoted so that it stays visible between commas. Quotes inside an item are
    // doubled: a"b becomes "a""b".
    bool quote = s.empty() || s.find_first_of(" ,\"\t\r\n") != std::string::npos;
    if (i) out += ',';
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::vector<std::string> TStrings::ToVector() const {
  std::vector<std::string> v;
  v.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) v.push_back(Get(i));
  return v;
}

void TStrings::SetVector(const std::vector<std::string>& lines) {
  BeginUpdate();
  Clear();
  for (const auto& s : lines) Add(s);
  EndUpdate();
}

void TStrings::BeginUpdate() {
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  // An unmatched call is ignored, so the counter cannot drop below zero.
  if (updateCount_ == 0) return;
  // The count reaches zero before SetUpdateState runs, which lets TStringList::Changed fire from
  // there.
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::Assign(const TPersistent* source) {
  if (source && source->Is<TStrings>()) {
    const auto* other = static_cast<const TStrings*>(source);
    // Without this return, Clear would empty the source before it was copied.
    if (other == this) return;
    BeginUpdate();
    Clear();
    AddStrings(*other);
    EndUpdate();
    return;
  }
  // Gives a source of another class the chance to copy itself through AssignTo, or else raises the
  // error.
  TPersistent::Assign(source);
}

void TStringList::CheckIndex(int index, int limit) const {
  // limit is inclusive. Insert passes Count() so that appending works; the others pass Count() -
  // 1, which is -1 for an empty list and rejects every index.
  if (index < 0 || index > limit)
    throw EStringListError(Format(SListIndexError, {std::to_string(index)}));
}

std::string TStringList::Get(int index) const {
  CheckIndex(index, Count() - 1);
  return items_[size_t(index)];
}

void TStringList::Put(int index, const std::string& s) {
  // Writing at a chosen position could break the order that Find depends on, so sorted lists take
  // new items only through Add.
  if (sorted_) throw EStringListError(SSortedListError);
  CheckIndex(index, Count() - 1);
  Changing();
  items_[size_t(index)] = s;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  if (sorted_) throw EStringListError(SSortedListError);
  CheckIndex(index, Count());
  Changing();
  items_.insert(items_.begin() + index, s);
  Changed();
}

int TStringList::Add(const std::string& s) {
  int index = Count();
  if (sorted_) {
    // Find sets index on a miss too, to the place where s belongs. An accepted duplicate goes in
    // front of its equals.
    if (Find(s, index)) {
      if (duplicates_ == dupIgnore) return index;
      if (duplicates_ == dupError) throw EStringListError(SDuplicateString);
    }
  }
  Changing();
  items_.insert(items_.begin() + index, s);
  Changed();
  return index;
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count() - 1);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

int TStringList::IndexOf(const std::string& s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

bool TStringList::Find(const std::string& s, int& index) const {
  // Binary search; on duplicates (dupAccept) the first match is returned.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareText(items_[size_t(mid)], s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Without accepted duplicates one match is enough: lo is now above hi, so the loop ends
        // with index at mid. With dupAccept the search goes on to the left.
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  // On a miss this is the insertion point: for d in a, c, e, lo moves to 2, then hi drops to 1,
  // giving index 2.
  index = lo;
  return found;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return CompareText(a, b) < 0;
  });
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (sorted_ == value) return;
  // Sorted before the flag is set, so Find never works on an unordered list. Switching the flag
  // off keeps the present order.
  if (value) Sort();
  sorted_ = value;
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  // Silent inside an update block; EndUpdate reports the change once at the end.
  if (UpdateCount() == 0) onChange_(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0) onChanging_(this);
}

void TList::CheckIndex(int index, int limit) const {
  if (index < 0 || index > limit)
    throw EListError(Format(SListIndexError, {std::to_string(index)}));
}

void* TList::Items(int index) const {
  CheckIndex(index, Count() - 1);
  return items_[size_t(index)];
}

void TList::SetItem(int index, void* p) {
  CheckIndex(index, Count() - 1);
  items_[size_t(index)] = p;
}

int TList::Add(void* p) {
  items_.push_back(p);
  return Count() - 1;
}

void TList::Insert(int index, void* p) {
  CheckIndex(index, Count());
  items_.insert(items_.begin() + index, p);
}

void TList::Delete(int index) {
  CheckIndex(index, Count() - 1);
  // Drops only the pointer; the object it points to is not freed.
  items_.erase(items_.begin() + index);
}

// Removes the first match only and returns the index it had, or -1 if there was none.
int TList::Remove(void* p) {
  int i = IndexOf(p);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(void* p) const {
  auto it = std::find(items_.begin(), items_.end(), p);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

}  // namespace zun::platform
