#pragma once
// The names of an enumeration's values, in ordinal order. Each streamed enumeration keeps one
// table beside its declaration; its properties, the tools that read the names and the tests all
// take them from there, so a spelling is written once.
//
//   enum class TImgStyle : uint8_t { isTile, isCenter, isStretched };
//   inline constexpr auto kImgStyleNames = EnumNames<TImgStyle>("isTile", "isCenter",
//   "isStretched"); NameToEnum(kImgStyleNames, "isCenter");    // TImgStyle::isCenter
//   EnumToName(kImgStyleNames, TImgStyle::isTile);  // "isTile"
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zun::platform {

template <class E, size_t N>
struct TEnumNames {
  std::array<const char*, N> Names;

  static constexpr size_t size() { return N; }
  constexpr const char* operator[](size_t i) const { return Names[i]; }
  constexpr auto begin() const { return Names.begin(); }
  constexpr auto end() const { return Names.end(); }
  // The element names as a property holds them.
  std::vector<std::string> Strings() const { return {Names.begin(), Names.end()}; }
};

template <class E, class... S>
constexpr TEnumNames<E, sizeof...(S)> EnumNames(S... names) {
  return {{names...}};
}

// The value of that exact spelling, letter case included, if there is one.
template <class E, size_t N>
constexpr std::optional<E> NameToEnum(const TEnumNames<E, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return E(i);
  return std::nullopt;
}

// The name of a value; "" for a value outside the table.
template <class E, size_t N>
constexpr const char* EnumToName(const TEnumNames<E, N>& names, E value) {
  const size_t i = static_cast<size_t>(value);
  return i < N ? names[i] : "";
}

}  // namespace zun::platform
