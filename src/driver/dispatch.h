// The dispatch table of the statement loop: StatementCode to statement compiler.
#pragma once

#include "compile/context.h"

namespace vorn {

struct DispatchEntry {
    StatementCompiler compiler = nullptr;
    int argument = 0;
    StatementCompiler pass_1_compiler = nullptr;  // nullptr: pass 1 runs `compiler` too
    // The compiler's result depends on the pass (it keeps or reads what pass 1
    // records for pass 2, or the instruction counter), so pass 2 must run it
    // again rather than reuse pass 1's instruction.
    bool depends_on_pass = false;
};

// The entry for a token kind; a kind without its own entry gets the rule that
// refuses the statement with "Syntax error".
const DispatchEntry& dispatch_entry(TokenKind token_kind);

}  // namespace vorn
