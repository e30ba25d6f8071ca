-- Neovim's own go-to-definition through zorvane-format --lsp: opens FILE, puts the cursor on
-- line LINE, column COLUMN (from 1), runs vim.lsp.buf.definition() and writes the file and the
-- cursor it lands on ("PATH:LINE:COLUMN") to OUT. Arguments: SERVER FILE LINE COLUMN OUT.
local server, file, line, column, out = unpack(_G.arg or {})
local function fail(message)
  io.stderr:write("nvim_definition.lua: " .. message .. "\n")
  vim.cmd("cquit 1")
end

local client = vim.lsp.start_client({
  name = "zorvane-format",
  cmd = { server, "--lsp", "--no-config" },
  root_dir = vim.fn.fnamemodify(file, ":h"),
})
if not client then fail("the server did not start") end

vim.cmd("edit " .. vim.fn.fnameescape(file))
local start = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(start, client)
if not vim.wait(5000, function()
  local c = vim.lsp.get_client_by_id(client)
  return c and c.initialized
end, 10) then fail("the server did not initialize") end

vim.api.nvim_win_set_cursor(0, { tonumber(line), tonumber(column) - 1 })
vim.lsp.buf.definition()
if not vim.wait(5000, function() return vim.api.nvim_get_current_buf() ~= start end, 10) then
  fail("the definition did not open another file")
end
local cursor = vim.api.nvim_win_get_cursor(0)
local result = io.open(out, "w")
result:write(vim.api.nvim_buf_get_name(0) .. ":" .. cursor[1] .. ":" .. (cursor[2] + 1) .. "\n")
result:close()
vim.lsp.stop_client(client)
vim.cmd("qall!")
