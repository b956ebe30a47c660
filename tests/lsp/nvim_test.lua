-- Neovim's built-in client against korvan-lsp, headless. Run by
-- editor_test.py with KORVAN_LSP (the server), KORVAN_ROOT (a workspace of
-- main.asm and gfx.asm) and KORVAN_PART ("diagnostics" or "navigation").
local server, root, part = os.getenv('KORVAN_LSP'), os.getenv('KORVAN_ROOT'), os.getenv('KORVAN_PART')
local main, gfx = root .. '/main.asm', root .. '/gfx.asm'
local failed = 0

local function check(what, ok, detail)
  io.stdout:write((ok and 'ok    ' or 'FAIL  ') .. what .. (ok and '' or (': ' .. vim.inspect(detail))) .. '\n')
  if not ok then failed = failed + 1 end
end

local function finish()
  io.stdout:write(failed == 0 and 'all passed\n' or (failed .. ' failed\n'))
  vim.cmd(failed == 0 and 'qall!' or 'cquit!')
end

local client_id = vim.lsp.start_client({ cmd = { server }, root_dir = root, name = 'korvan' })
vim.cmd('edit ' .. main)
local main_buf = vim.api.nvim_get_current_buf()
vim.lsp.buf_attach_client(main_buf, client_id)
local client = vim.lsp.get_client_by_id(client_id)
check('the server started and initialized', vim.wait(5000, function() return client.initialized end))

-- The 0-based (line, column) of the nth `word` in a buffer.
local function find(buf, word, nth)
  nth = nth or 1
  for n, text in ipairs(vim.api.nvim_buf_get_lines(buf, 0, -1, false)) do
    local from = 1
    while true do
      local s = text:find(word, from, true)
      if not s then break end
      nth = nth - 1
      if nth == 0 then return n - 1, s - 1 end
      from = s + 1
    end
  end
end

local function at(buf, word, nth)
  local line, col = find(buf, word, nth)
  vim.api.nvim_set_current_buf(buf)
  vim.api.nvim_win_set_cursor(0, { line + 1, col + 1 })
end

local function diagnostics_part()
  local gfx_buf = vim.uri_to_bufnr(vim.uri_from_fname(gfx))
  local got = vim.wait(5000, function() return #vim.diagnostic.get(gfx_buf) > 0 end)
  local d = vim.diagnostic.get(gfx_buf)
  check('diagnostics of the included file, which is not open', got and d[1].lnum == 2, d)
  check('with the assembler\'s message', d[1] and d[1].message:find('Illegal instruction', 1, true), d)
  vim.wait(5000, function() return #vim.diagnostic.get(main_buf) > 0 end)
  local m = vim.diagnostic.get(main_buf)
  check('and of the main file, with the column of the name', #m == 1 and m[1].message == 'Label not found: nowhere'
        and m[1].col == select(2, find(main_buf, 'nowhere')), m)
  -- Fix the main file in the buffer: its diagnostic goes, unsaved.
  local line = find(main_buf, 'nowhere')
  vim.api.nvim_buf_set_lines(main_buf, line, line + 1, false, { '        jp start' })
  check('an edit clears what it fixed', vim.wait(5000, function() return #vim.diagnostic.get(main_buf) == 0 end),
        vim.diagnostic.get(main_buf))
end

local function navigation_part()
  -- The server answers a request after assembling what came before it:
  -- no wait is needed for the open buffer.
  -- Definition across files: gfx.clear in main.asm is defined in gfx.asm.
  at(main_buf, 'gfx.clear')
  vim.lsp.buf.definition()
  check('definition opens the other file', vim.wait(5000, function()
    return vim.api.nvim_buf_get_name(0) == gfx end), vim.api.nvim_buf_get_name(0))
  local cursor = vim.api.nvim_win_get_cursor(0)
  local gfx_buf = vim.api.nvim_get_current_buf()
  check('at the label', cursor[1] == 2 and cursor[2] == 0, cursor)
  -- What a FileType autocommand does for every assembler buffer.
  vim.lsp.buf_attach_client(gfx_buf, client_id)

  -- References of the label from its definition: itself and the call.
  vim.fn.setqflist({})
  vim.lsp.buf.references({ includeDeclaration = true })
  check('references fill the quickfix list', vim.wait(5000, function() return #vim.fn.getqflist() == 2 end),
        vim.fn.getqflist())

  -- Hover on a label: its value.
  at(main_buf, 'start')
  local params = vim.lsp.util.make_position_params()
  local hover = client.request_sync('textDocument/hover', params, 5000, main_buf)
  local text = hover and hover.result and hover.result.contents.value or ''
  check('hover gives the value and the place', text:find('8000h (32768)', 1, true) and text:find('main.asm:4', 1, true),
        text)

  -- Document symbols: the outline.
  local symbols = client.request_sync('textDocument/documentSymbol',
                                      { textDocument = vim.lsp.util.make_text_document_params(main_buf) }, 5000, main_buf)
  local names = {}
  for _, s in ipairs(symbols and symbols.result or {}) do names[#names + 1] = s.name end
  check('document symbols list the program\'s names', vim.deep_equal(names, { 'COUNT', 'start' }), names)
  local locals = symbols and symbols.result and symbols.result[2] and symbols.result[2].children or {}
  check('with the locals under their label', #locals == 1 and locals[1].name == '.loop', locals)

  -- Rename across both files.
  at(gfx_buf, 'clear')
  vim.lsp.buf.rename('wipe')
  check('rename changes the definition', vim.wait(5000, function()
    return vim.api.nvim_buf_get_lines(gfx_buf, 1, 2, false)[1]:find('^wipe') ~= nil end),
    vim.api.nvim_buf_get_lines(gfx_buf, 1, 2, false))
  local call = vim.api.nvim_buf_get_lines(main_buf, 0, -1, false)
  check('and the qualified reference in the other file', table.concat(call, '\n'):find('call gfx.wipe', 1, true),
        call)
end

if part == 'diagnostics' then diagnostics_part() else navigation_part() end
vim.lsp.stop_client(client_id)
vim.wait(2000, function() return vim.lsp.get_client_by_id(client_id) == nil end)
finish()
