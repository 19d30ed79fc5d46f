#pragma once
// An 8-bit string owned by a page record, or null. The model tells "absent"
// from "empty" (an anchor without href, an option without text), and readers
// treat null as empty, so every accessor answers for a null string too.
// A null string costs one pointer: most elements of a page carry none.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class HtmlString {
public:
    HtmlString() = default;
    explicit HtmlString(std::string_view text) : m_text(std::make_unique<std::string>(text)) {}
    HtmlString(const HtmlString& other)
        : m_text(other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr) {}
    HtmlString(HtmlString&&) noexcept = default;
    HtmlString& operator=(const HtmlString& other)
    {
        if (this != &other)
            m_text = other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr;
        return *this;
    }
    HtmlString& operator=(HtmlString&&) noexcept = default;

    // Null when `text` is empty: the parser keeps no empty attribute values.
    static HtmlString NullIfEmpty(std::string_view text)
    {
        return text.empty() ? HtmlString() : HtmlString(text);
    }

    bool isNull() const { return !m_text; }
    explicit operator bool() const { return static_cast<bool>(m_text); }

    const std::string& str() const { return m_text ? *m_text : Empty(); }
    const char* c_str() const { return str().c_str(); }
    std::string_view view() const { return str(); }
    std::size_t size() const { return m_text ? m_text->size() : 0; }
    bool empty() const { return size() == 0; }

    void assign(std::string_view text)
    {
        if (m_text)
            m_text->assign(text.data(), text.size());
        else
            m_text = std::make_unique<std::string>(text);
    }
    void assign(std::string&& text)
    {
        if (m_text)
            *m_text = std::move(text);
        else
            m_text = std::make_unique<std::string>(std::move(text));
    }
    void assign(const char* text) { assign(std::string_view(text)); }
    void append(std::string_view text)
    {
        if (m_text)
            m_text->append(text.data(), text.size());
        else
            m_text = std::make_unique<std::string>(text);
    }
    void reset() { m_text.reset(); }

    friend bool operator==(const HtmlString& a, const HtmlString& b)
    {
        return a.isNull() == b.isNull() && a.str() == b.str();
    }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }

    std::unique_ptr<std::string> m_text;
};
