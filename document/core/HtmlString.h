#pragma once
// An 8-bit string owned by a page record, or null. The model tells "absent"
// from "empty" (an anchor without href, an option without text), and readers
// treat null as empty, so every accessor answers for a null string too.

#include <cstddef>
#include <string>
#include <string_view>

class HtmlString {
public:
    HtmlString() = default;
    explicit HtmlString(std::string_view text) : text_(text), null_(false) {}

    // Null when `text` is empty: the parser keeps no empty attribute values.
    static HtmlString NullIfEmpty(std::string_view text)
    {
        return text.empty() ? HtmlString() : HtmlString(text);
    }

    bool isNull() const { return null_; }
    explicit operator bool() const { return !null_; }

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::string_view view() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }

    void assign(std::string_view text)
    {
        text_.assign(text.data(), text.size());
        null_ = false;
    }
    void append(std::string_view text)
    {
        text_.append(text.data(), text.size());
        null_ = false;
    }
    void reset()
    {
        text_.clear();
        text_.shrink_to_fit();
        null_ = true;
    }

    friend bool operator==(const HtmlString& a, const HtmlString& b)
    {
        return a.null_ == b.null_ && a.text_ == b.text_;
    }

private:
    std::string text_;
    bool null_ = true;
};
