-- Run after editors/nvim/init.lua, the README's snippet, as Neovim's init file: the snippet alone
-- must give the files their filetype and attach zorvane-format --lsp. Environment:
--   ZORVANE_WHOLE  a file formatted whole (Format Document), written back
--   ZORVANE_RANGE  a file whose lines 3 and 4 are formatted (Format Selection), written back
--   ZORVANE_BROKEN a file with an unclosed block: its diagnostic's line and message are read
--   ZORVANE_OUT    gets the symbols of ZORVANE_RANGE (nested by one space) and the diagnostic
-- Exits 0 when all went.
local function fail(message)
  io.stderr:write("nvim_lsp.lua: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local function open(path)
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  local buf = vim.api.nvim_get_current_buf()
  if vim.bo[buf].filetype ~= "powerbasic" then
    fail(path .. " has the filetype '" .. vim.bo[buf].filetype .. "'")
  end
  local attached = vim.wait(5000, function()
    for _, c in pairs(vim.lsp.buf_get_clients(buf)) do
      if c.name == "zorvane-format" and c.initialized then return true end
    end
    return false
  end, 10)
  if not attached then fail("no zorvane-format client attached to " .. path) end
  return buf
end

local function request(buffer, method, params)
  local answers = vim.lsp.buf_request_sync(buffer, method, params, 5000)
  for _, answer in pairs(answers or {}) do
    if answer.err then fail(method .. ": " .. vim.inspect(answer.err)) end
    return answer.result
  end
  fail(method .. ": no answer")
end

open(os.getenv("ZORVANE_WHOLE"))
if vim.lsp.buf.format then
  vim.lsp.buf.format({ timeout_ms = 5000 })
else
  vim.lsp.buf.formatting_sync(nil, 5000)
end
vim.cmd("write")

local buf = open(os.getenv("ZORVANE_RANGE"))
-- Lines 3 and 4, as :3,4 (or a selection of them) gives them to the README's range command.
local tick = vim.api.nvim_buf_get_changedtick(buf)
if vim.lsp.buf.format then
  vim.lsp.buf.format({ timeout_ms = 5000, range = { start = { 3, 0 }, ["end"] = { 4, 0 } } })
else
  local fourth = vim.api.nvim_buf_get_lines(buf, 3, 4, true)[1]
  vim.lsp.buf.range_formatting(nil, { 3, 0 }, { 4, #fourth })
end
if not vim.wait(5000, function() return vim.api.nvim_buf_get_changedtick(buf) ~= tick end, 10) then
  fail("range formatting changed nothing")
end
vim.cmd("write")

local lines = {}
local function walk(list, depth)
  for _, s in ipairs(list) do
    table.insert(lines, string.rep(" ", depth) .. s.name)
    walk(s.children or {}, depth + 1)
  end
end
walk(request(buf, "textDocument/documentSymbol", { textDocument = { uri = vim.uri_from_bufnr(buf) } }) or {}, 0)

local broken = open(os.getenv("ZORVANE_BROKEN"))
local found = vim.wait(5000, function() return #vim.diagnostic.get(broken) > 0 end, 10)
if not found then fail("no diagnostic for " .. os.getenv("ZORVANE_BROKEN")) end
for _, d in ipairs(vim.diagnostic.get(broken)) do
  table.insert(lines, (d.lnum + 1) .. ": " .. d.message)
end

local out = io.open(os.getenv("ZORVANE_OUT"), "w")
out:write(table.concat(lines, "\n") .. "\n")
out:close()
vim.cmd("qall!")
