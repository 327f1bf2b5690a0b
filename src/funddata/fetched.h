// What asking a service gave: its answer, or a failure (no reply, a status
// other than 2xx, a reply its reader refuses, or a request the value needed
// failing). A failure is asked again at the next use, and a row keeps what
// it shows. The one way fund data says that a fetch failed. A failure may
// carry what arrived all the same (an error page's text, a row's published
// values when its computed estimate failed). Plain value.
#pragma once

#include <map>
#include <utility>

template <typename T>
class Fetched {
 public:
  using Value = T;

  // An answer.
  Fetched(T value) : value_(std::move(value)) {}

  // A failure, carrying `arrived` (nothing by default).
  static Fetched failure(T arrived = T()) {
    Fetched failed(std::move(arrived));
    failed.failed_ = true;
    return failed;
  }

  bool failed() const { return failed_; }
  // True for an answer.
  explicit operator bool() const { return !failed_; }

  // The answer, or what a failure carries.
  const T& value() const { return value_; }
  T& value() { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_;
  bool failed_ = false;
};

// The values of the answered entries of `outcomes`, by key.
template <typename Key, typename T>
std::map<Key, T> answered_values(const std::map<Key, Fetched<T>>& outcomes) {
  std::map<Key, T> values;
  for (const auto& [key, outcome] : outcomes) {
    if (outcome) values.emplace(key, outcome.value());
  }
  return values;
}
