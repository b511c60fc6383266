// The outcome of a load or a parse: the value, or the message that says what was wrong and
// where. Every loader of outside data (stage lists, settings, layouts, scripts, preferences) hands
// one back; nothing here throws, so the web build (no exceptions) uses it as is.
//
//   Result<StageData> ParseStageList(std::string_view text);   // return data; or Failure("...")
//   auto list = LoadStageFile(path);
//   if (!list) Log::Error(list.Error());
//   else Use(list.Value());
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A message that converts to a failed Result of any type: return Failure("cannot read " + path).
// It always says something, or a failed Result<void> would read as done.
struct Failure {
    explicit Failure(std::string text)
        : message(text.empty() ? "failed, without a reason" : std::move(text)) {}
    std::string message;
};

template <class T> class [[nodiscard]] Result {
  public:
    Result(T value) : value(std::move(value)) {}
    Result(Failure failure) : error(std::move(failure.message)) {}

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }

    // Empty when Ok.
    const std::string& Error() const { return error; }

    const T& Value() const& {
        assert(Ok() && "Value() of a failed result");
        return *value;
    }
    T& Value() & {
        assert(Ok() && "Value() of a failed result");
        return *value;
    }
    T&& Value() && {
        assert(Ok() && "Value() of a failed result");
        return std::move(*value);
    }
    const T& operator*() const& { return Value(); }
    T& operator*() & { return Value(); }
    const T* operator->() const { return &Value(); }
    T* operator->() { return &Value(); }

    // The same result, its message led by where it happened ("stages.json: stages[3]: ...").
    Result&& Within(std::string_view where) && {
        if (!Ok()) error = std::string(where) + ": " + error;
        return std::move(*this);
    }

    // A failed result equals no value.
    friend bool operator==(const Result& r, const T& v) { return r.Ok() && r.Value() == v; }

  private:
    std::optional<T> value;
    std::string error;
};

// A result with no value: an action (a save) that either happened or says why not.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : error(std::move(failure.message)) {}

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error; }

    Result&& Within(std::string_view where) && {
        if (!Ok()) error = std::string(where) + ": " + error;
        return std::move(*this);
    }

  private:
    std::string error;
};
