// SPDX-License-Identifier: MIT
#include "json_line.h"

#include "converter/json_syntax.h"

#include <simdjson.h>

#include <type_traits>
#include <utility>

namespace converter {
namespace {

namespace ondemand = simdjson::ondemand;

std::string_view trimmedToken(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\r' ||
                              token.back() == '\n'))
        token.remove_suffix(1);
    return token;
}

std::string_view rawToken(ondemand::value &value) {
    return value.raw_json_token();
}

std::string_view rawToken(ondemand::document &document) {
    std::string_view token;
    return document.raw_json_token().get(token) ? std::string_view() : token;
}

} // namespace

struct JsonLine::Parser {
    ondemand::parser parser;
    std::string padded; // the line, then the padding that simdjson reads ahead into

    JsonLine *line = nullptr;
    const char *rootScalarEnd = nullptr;

    int add(Type type) {
        Value value;
        value.type = type;
        line->m_values.push_back(value);
        return int(line->m_values.size() - 1);
    }

    // The value's index, or -1 when the line is not JSON there. Works on the document for
    // the root and on a value below it, which simdjson keeps apart.
    template <typename Node> int build(Node &node, int depth) {
        if (depth > kMaxJsonDepth)
            return -1;
        ondemand::json_type type;
        if (node.type().get(type))
            return -1;
        if (type == ondemand::json_type::object)
            return container(node, depth, Type::Object);
        if (type == ondemand::json_type::array)
            return container(node, depth, Type::Array);
        // A scalar's token, blanks after it included: a scalar that is the whole line ends
        // where its token ends. Numbers, booleans and null are read from it, as simdjson's
        // own readers take "nullA" alone on a line for null and refuse "true " for true.
        const std::string_view token = rawToken(node);
        const std::string_view text = trimmedToken(token);
        if constexpr (std::is_same_v<Node, ondemand::document>)
            rootScalarEnd = token.data() + token.size();
        switch (type) {
        case ondemand::json_type::number: {
            JsonFault fault;
            if (text.empty() || scanNumber(text, fault) != text.size() || fault)
                return -1;
            const int index = add(Type::Number);
            line->m_values[std::size_t(index)].text = text;
            return index;
        }
        case ondemand::json_type::string: {
            std::string_view decoded;
            if (node.get_string().get(decoded))
                return -1;
            const int index = add(Type::String);
            line->m_values[std::size_t(index)].text = decoded;
            return index;
        }
        case ondemand::json_type::boolean: {
            if (text != "true" && text != "false")
                return -1;
            const int index = add(Type::Boolean);
            line->m_values[std::size_t(index)].boolean = text == "true";
            return index;
        }
        case ondemand::json_type::null:
            return text == "null" ? add(Type::Null) : -1;
        default:
            return -1;
        }
    }

    template <typename Node> int container(Node &node, int depth, Type type) {
        const int index = add(type);
        std::vector<int> &pending = line->m_pending;
        const std::size_t pendingStart = pending.size();
        if (type == Type::Object) {
            ondemand::object object;
            if (node.get_object().get(object))
                return -1;
            for (auto member : object) {
                ondemand::field field;
                std::string_view key;
                if (std::move(member).get(field) || field.unescaped_key().get(key))
                    return -1;
                const int keyIndex = add(Type::String);
                line->m_values[std::size_t(keyIndex)].text = key;
                pending.push_back(keyIndex);
                const int valueIndex = build(field.value(), depth + 1);
                if (valueIndex < 0)
                    return -1;
                pending.push_back(valueIndex);
            }
        } else {
            ondemand::array array;
            if (node.get_array().get(array))
                return -1;
            for (auto item : array) {
                ondemand::value element;
                if (std::move(item).get(element))
                    return -1;
                const int elementIndex = build(element, depth + 1);
                if (elementIndex < 0)
                    return -1;
                pending.push_back(elementIndex);
            }
        }
        Value &value = line->m_values[std::size_t(index)];
        value.first = int(line->m_children.size());
        const std::size_t count = pending.size() - pendingStart;
        value.count = int(type == Type::Object ? count / 2 : count);
        line->m_children.insert(line->m_children.end(),
                                pending.begin() + std::ptrdiff_t(pendingStart), pending.end());
        pending.resize(pendingStart);
        return index;
    }
};

JsonLine::JsonLine() : m_parser(std::make_unique<Parser>()) {
    m_parser->line = this;
}

JsonLine::~JsonLine() = default;

static_assert(JsonLine::kReadAhead >= simdjson::SIMDJSON_PADDING);

bool JsonLine::parse(std::string_view line, std::size_t readableAfter) {
    m_values.clear();
    m_children.clear();
    m_pending.clear();
    m_error.clear();
    m_errorColumn = 0;
    const char *text = line.data();
    if (readableAfter < simdjson::SIMDJSON_PADDING) {
        std::string &padded = m_parser->padded;
        padded.assign(line);
        padded.append(simdjson::SIMDJSON_PADDING, ' ');
        text = padded.data();
    }
    ondemand::document document;
    if (m_parser->parser.iterate(text, line.size(), line.size() + simdjson::SIMDJSON_PADDING)
            .get(document))
        return fail(line);
    m_parser->rootScalarEnd = nullptr;
    if (m_parser->build(document, 0) < 0)
        return fail(line);
    // Past the value, the document is at its end: simdjson has no location left to give.
    const char *rest = nullptr;
    const bool atEnd = m_parser->rootScalarEnd ? m_parser->rootScalarEnd == text + line.size()
                                               : bool(document.current_location().get(rest));
    if (!atEnd)
        return fail(line);
    return true;
}

bool JsonLine::fail(std::string_view line) {
    // simdjson says only that the line is not JSON; the first fault in reading order says
    // why, and where.
    const JsonFault fault = findJsonFault(line);
    m_error = fault ? fault.message : "not as RFC 8259 writes JSON";
    m_errorColumn = fault ? fault.column : 1;
    return false;
}

} // namespace converter
