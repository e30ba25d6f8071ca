-- zorvane-format --lsp for PowerBASIC files: .bas, .inc and .bi in any letter case get the
-- filetype "powerbasic" (Neovim would call them freebasic, pov or conf) and one server.
local zorvane
vim.api.nvim_create_autocmd({ "BufRead", "BufNewFile" }, {
  pattern = { "*.[bB][aA][sS]", "*.[iI][nN][cC]", "*.[bB][iI]" },
  callback = function(args) vim.bo[args.buf].filetype = "powerbasic" end,
})
vim.api.nvim_create_autocmd("FileType", { pattern = "powerbasic", callback = function(args)
  zorvane = zorvane or vim.lsp.start_client({ name = "zorvane-format",
                                              cmd = { "zorvane-format", "--lsp" } })
  vim.lsp.buf_attach_client(args.buf, zorvane)
end })
-- Format: :lua vim.lsp.buf.format() (0.7: vim.lsp.buf.formatting_sync()); a selection:
-- :'<,'>lua vim.lsp.buf.range_formatting(); the outline: :lua vim.lsp.buf.document_symbol()
