// SPDX-License-Identifier: MIT
#include "converter/json_line.h"
#include "converter/json_syntax.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Whatever line encode reads, the parser takes it exactly when the grammar does, and refuses
// it with the grammar's first fault; every value of a line it takes can be read.
namespace {

[[noreturn]] void fail(std::string_view line, const char *what) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, int(line.size()), line.data());
    std::abort();
}

std::size_t touch(const converter::JsonLine &json, const converter::JsonLine::Value &value) {
    using Type = converter::JsonLine::Type;
    std::size_t sum = value.text.empty() ? 0 : std::size_t(value.text.front() + value.text.back());
    for (int i = 0; i < value.count; ++i) {
        if (value.type == Type::Object)
            sum += touch(json, json.memberKey(value, i)) + touch(json, json.memberValue(value, i));
        else
            sum += touch(json, json.element(value, i));
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    static converter::JsonLine json;
    const converter::JsonFault fault = converter::findJsonFault(line);
    if (json.parse(line) == bool(fault))
        fail(line, fault ? "the parser takes a line that the grammar refuses"
                         : "the parser refuses a line that the grammar takes");
    if (fault && (json.error() != fault.message || json.errorColumn() != fault.column))
        fail(line, "the parser's refusal is not the grammar's first fault");
    if (!fault) {
        static volatile std::size_t sink = 0;
        sink = touch(json, json.root());
    }
    return 0;
}
