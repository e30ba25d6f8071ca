-- Drives zorvane-format --lsp from Neovim's own LSP client: formats a file, a range, and asks
-- for the document symbols. Arguments (after --): SERVER FILE RANGE_FILE SYMBOLS_OUT.
-- Writes the formatted buffers back and the symbol names to SYMBOLS_OUT; exits 0 when all went.
local server, file, rangeFile, symbolsOut = unpack(_G.arg or {})
local function fail(message)
  io.stderr:write("nvim_lsp.lua: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local client = vim.lsp.start_client({
  name = "zorvane-format",
  cmd = { server, "--lsp", "--no-config" },
  root_dir = vim.fn.fnamemodify(file, ":h"),
})
if not client then fail("the server did not start") end

local function open(path)
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  local buf = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(buf, client)
  local ready = vim.wait(5000, function()
    local c = vim.lsp.get_client_by_id(client)
    return c and c.initialized
  end, 10)
  if not ready then fail("the server did not initialize") end
  return buf
end

open(file)
vim.lsp.buf.formatting_sync(nil, 5000)
vim.cmd("write")

local buf = open(rangeFile)
-- Lines 3 and 4 (counted from 1).
local params = {
  textDocument = { uri = vim.uri_from_bufnr(buf) },
  range = { start = { line = 2, character = 0 }, ["end"] = { line = 4, character = 0 } },
  options = { tabSize = 8, insertSpaces = true },
}
local answers = vim.lsp.buf_request_sync(buf, "textDocument/rangeFormatting", params, 5000)
if not answers or not answers[client] or answers[client].err then fail("no range formatting") end
vim.lsp.util.apply_text_edits(answers[client].result, buf, "utf-16")
vim.cmd("write")

local symbols = vim.lsp.buf_request_sync(buf, "textDocument/documentSymbol",
  { textDocument = { uri = vim.uri_from_bufnr(buf) } }, 5000)
if not symbols or not symbols[client] or symbols[client].err then fail("no symbols") end
local names = {}
local function walk(list, depth)
  for _, s in ipairs(list) do
    table.insert(names, string.rep(" ", depth) .. s.name)
    walk(s.children or {}, depth + 1)
  end
end
walk(symbols[client].result, 0)
local out = io.open(symbolsOut, "w")
out:write(table.concat(names, "\n") .. "\n")
out:close()
vim.lsp.stop_client(client)
vim.cmd("qall!")
