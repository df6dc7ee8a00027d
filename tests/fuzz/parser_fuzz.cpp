// libFuzzer entry over the lexer and the grammars; see ParserFuzzInput.h.
#include <cstdlib>

#include "fuzz/ParserFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!parserfuzz::runInput(data, size))
        std::abort();
    return 0;
}
