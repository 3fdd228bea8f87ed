-- Drives Neovim's built-in LSP client against vornc-lsp on the cell program
-- (CELL, the server VORNC_LSP) and checks what an editor shows: diagnostics with
-- their lines and columns (the include file's too), a hover text, a definition,
-- the symbols, completion lists (labels in call(, a keyword with its signature),
-- an edit that clears a diagnostic, highlight, folding, links, workspace
-- symbols, semantic tokens, and a rename applied in the buffer.
-- Lines and columns are Neovim's: from 0, columns in bytes.
local cell = os.getenv('CELL')
local passed, failed = 0, 0

local function check(condition, what, detail)
  if condition then
    passed = passed + 1
    io.stdout:write('ok - ' .. what .. '\n')
  else
    failed = failed + 1
    io.stdout:write('not ok - ' .. what .. (detail and (': ' .. vim.inspect(detail)) or '') .. '\n')
  end
end

local function finish()
  io.stdout:write(string.format('%d passed, %d failed\n', passed, failed))
  vim.lsp.stop_client(vim.lsp.get_active_clients())
  vim.cmd(failed == 0 and 'qall!' or 'cquit 1')
end

local function diagnostics_of(path)
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(vim.uri_to_bufnr(vim.uri_from_fname(path)))) do
    table.insert(found, { line = d.lnum, col = d.col, end_col = d.end_col, message = d.message })
  end
  table.sort(found, function(a, b) return a.line < b.line or (a.line == b.line and a.col < b.col) end)
  return found
end

local function has_diagnostic(list, line, col, message)
  for _, d in ipairs(list) do
    if d.line == line and d.col == col and d.message:find(message, 1, true) then return true end
  end
  return false
end

local program = cell .. '/prog.hll'
vim.cmd('edit ' .. program)
local buffer = vim.api.nvim_get_current_buf()
local client = vim.lsp.start_client({ name = 'vornc-lsp', cmd = { os.getenv('VORNC_LSP') }, root_dir = cell })
vim.lsp.buf_attach_client(buffer, client)

local function request(method, line, character, extra)
  local params = vim.tbl_extend('force', {
    textDocument = { uri = vim.uri_from_bufnr(buffer) },
    position = { line = line, character = character },
  }, extra or {})
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 5000) or {}
  local answer = answers[client] or {}
  return answer.result
end

local expect = dofile(vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':h') .. '/expected.lua')

-- Diagnostics, published after the server checked the opened program.
vim.wait(10000, function() return #diagnostics_of(program) >= #expect.diagnostics end, 20)
local shown = diagnostics_of(program)
for _, d in ipairs(expect.diagnostics) do
  check(has_diagnostic(shown, d.line, d.col, d.message), string.format('diagnostic at %d:%d %s', d.line, d.col, d.message), shown)
end
vim.wait(5000, function() return #diagnostics_of(cell .. '/' .. expect.include.file) > 0 end, 20)
local included = diagnostics_of(cell .. '/' .. expect.include.file)
check(has_diagnostic(included, expect.include.line, expect.include.col, expect.include.message),
  'diagnostic in the include file under its own name', included)

-- Hover on a keyword and on a label.
for _, h in ipairs(expect.hovers) do
  local hover = request('textDocument/hover', h.line, h.character)
  local text = hover and hover.contents and hover.contents.value or ''
  check(text:find(h.text, 1, true) ~= nil, 'hover at ' .. h.line .. ':' .. h.character .. ' shows ' .. h.text, text)
end

-- Definition of a label used in a call.
local targets = request('textDocument/definition', expect.definition.line, expect.definition.character) or {}
local target = targets[1] or {}
check(target.uri == vim.uri_from_fname(program) and target.range and target.range.start.line == expect.definition.target_line,
  'definition leads to the label', targets)

-- Symbols of the program.
local names = {}
for _, symbol in ipairs(request('textDocument/documentSymbol', 0, 0) or {}) do table.insert(names, symbol.name) end
check(vim.deep_equal(names, expect.symbols), 'document symbols', names)

-- Completion inside call( offers the subroutines.
local list = request('textDocument/completion', expect.completion.line, expect.completion.character) or {}
local labels = {}
for _, item in ipairs(list.items or list) do table.insert(labels, item.label) end
table.sort(labels)
check(vim.deep_equal(labels, expect.completion.labels), 'completion inside call(', labels)

-- Completion elsewhere offers the keywords with their signatures.
local wanted = expect.keyword_completion
local everywhere = request('textDocument/completion', wanted.line, wanted.character) or {}
local offered
for _, item in ipairs(everywhere.items or everywhere) do
  if item.label == wanted.label then offered = item end
end
check(offered ~= nil and offered.detail == wanted.detail, 'completion offers ' .. wanted.label .. ' with its signature', offered)

-- Inside a command's arguments: values and defines, never a statement.
local inside = request('textDocument/completion', expect.argument_completion.line, expect.argument_completion.character) or {}
local inside_labels = {}
for _, item in ipairs(inside.items or inside) do inside_labels[item.label] = true end
check(inside_labels[expect.argument_completion.offered] and not inside_labels[expect.argument_completion.refused],
  'completion inside the arguments offers values, not statements', vim.tbl_keys(inside_labels))

-- An edit that mends the line clears its diagnostic.
local before = #diagnostics_of(program)
vim.api.nvim_buf_set_lines(buffer, expect.edit.line, expect.edit.line + 1, false, { expect.edit.text })
vim.wait(10000, function() return #diagnostics_of(program) < before end, 20)
check(has_diagnostic(shown, expect.edit.line, expect.edit.col, expect.edit.message) and
  not has_diagnostic(diagnostics_of(program), expect.edit.line, expect.edit.col, expect.edit.message),
  'the edit cleared the diagnostic', diagnostics_of(program))

-- Argument names and a define's value inside the motion line, and hover on a number.
local hint_answer = (vim.lsp.buf_request_sync(buffer, 'textDocument/inlayHint', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  range = { start = { line = expect.hints.line, character = 0 }, ['end'] = { line = expect.hints.line + 1, character = 0 } },
}, 5000) or {})[client] or {}
local hint_labels = {}
for _, hint in ipairs(hint_answer.result or {}) do table.insert(hint_labels, hint.label) end
check(vim.deep_equal(hint_labels, expect.hints.labels), 'inlay hints of the motion line', hint_answer)
local number = request('textDocument/hover', expect.number_hover.line, expect.number_hover.character)
local number_text = number and number.contents and number.contents.value or ''
check(number_text:find(expect.number_hover.text, 1, true) ~= nil, 'hover on a number names its argument', number_text)

-- Highlight of a label's definition and use, folding, links, workspace symbols.
local highlights = request('textDocument/documentHighlight', expect.highlight.line, expect.highlight.character) or {}
local highlighted = {}
for _, h in ipairs(highlights) do table.insert(highlighted, { h.range.start.line, h.kind }) end
check(vim.deep_equal(highlighted, expect.highlight.places), 'document highlight of a label', highlights)

local folds = {}
for _, f in ipairs(request('textDocument/foldingRange', 0, 0) or {}) do table.insert(folds, { f.startLine, f.endLine }) end
check(vim.deep_equal(folds, expect.folds), 'folding ranges', folds)

local links = request('textDocument/documentLink', 0, 0) or {}
check(#links >= 1 and links[1].target == vim.uri_from_fname(cell .. '/' .. expect.include.file)
  and links[1].range.start.line == expect.link_line, 'the #include line links to the file', links)

local symbols = (vim.lsp.buf_request_sync(buffer, 'workspace/symbol', { query = expect.workspace_symbol.query }, 5000) or {})[client]
local symbol = symbols and symbols.result and symbols.result[1] or {}
check(symbol.name == expect.workspace_symbol.name and symbol.location.uri == vim.uri_from_fname(cell .. '/' .. expect.include.file),
  'workspace symbol from the include file', symbols)

-- Semantic tokens of the call and motion lines: the label and the define the
-- check found, the keywords by their family, decoded with the announced legend.
local legend = vim.lsp.get_client_by_id(client).server_capabilities.semanticTokensProvider.legend
local token_answer = (vim.lsp.buf_request_sync(buffer, 'textDocument/semanticTokens/full', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
}, 5000) or {})[client] or {}
local data = token_answer.result and token_answer.result.data or {}
local tokens, token_line, token_start = {}, 0, 0
for at = 1, #data - 4, 5 do
  if data[at] ~= 0 then token_start = 0 end
  token_line, token_start = token_line + data[at], token_start + data[at + 1]
  if expect.tokens[token_line] then
    table.insert(tokens, { token_line, token_start, data[at + 2], legend.tokenTypes[data[at + 3] + 1] })
  end
end
local expected_tokens = {}
for line = 0, 20 do
  for _, token in ipairs(expect.tokens[line] or {}) do table.insert(expected_tokens, { line, unpack(token) }) end
end
check(vim.deep_equal(tokens, expected_tokens), 'semantic tokens of labels, defines and keywords', tokens)

-- Rename a define: the edit applies in the buffer, whose changes go to the
-- server as ranges, and the program stays as clean as before.
local renamed = request('textDocument/rename', expect.rename.line, expect.rename.character, { newName = expect.rename.name })
check(renamed and renamed.changes, 'rename answers an edit', renamed)
if renamed and renamed.changes then
  local count = #diagnostics_of(program)
  vim.lsp.util.apply_workspace_edit(renamed, 'utf-16')
  local lines = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
  check(lines[expect.rename.defined + 1] == expect.rename.defined_text and lines[expect.rename.line + 1]:find(expect.rename.name, 1, true),
    'the rename changed the definition and the use', lines)
  local hover = request('textDocument/hover', expect.rename.line, expect.rename.character)
  vim.wait(10000, function()
    local again = request('textDocument/hover', expect.rename.line, expect.rename.character)
    return again and again.contents and again.contents.value:find('#define ' .. expect.rename.name, 1, true)
  end, 50)
  local after = request('textDocument/hover', expect.rename.line, expect.rename.character)
  check(after and after.contents.value:find('#define ' .. expect.rename.name, 1, true) and #diagnostics_of(program) == count,
    'after the rename the server knows the new name and no error came', { hover, after, diagnostics_of(program) })
end

finish()
