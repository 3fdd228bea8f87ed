-- What client.lua expects of program/: lines from 0, columns in bytes.
return {
  diagnostics = {
    { line = 6, col = 4, message = 'Invalid identifier' },   -- delai(5)
    { line = 7, col = 33, message = 'Invalid identifier' },  -- bogus, after "Größe": 31 in UTF-16 units
  },
  include = { file = 'axes.inc', line = 3, col = 4, message = 'Invalid identifier' },  -- oops(3)
  hovers = {
    { line = 4, character = 10, text = 'subroutine' },                -- call(home)
    { line = 5, character = 20, text = '#define FEED 250' },         -- a define
    { line = 5, character = 6, text = 'axmove(axes, acceleration, position, velocity, ...)' },  -- a keyword
    { line = 5, character = 6, text = '-1024 to 1024' },              -- its velocity's range
  },
  definition = { line = 4, character = 10, target_line = 9 },        -- call(home) -> home:
  symbols = { 'FEED', 'feeder', 'home', 'plc_program' },
  completion = { line = 10, character = 9, labels = { 'home', 'park' } },  -- inside call(park)
  keyword_completion = { line = 8, character = 0, label = 'delay', detail = 'delay(time)' },  -- at "end"
  argument_completion = { line = 5, character = 14, offered = 'FEED', refused = 'if' },  -- axmove(1, 0.5, |
  hints = { line = 5, labels = { 'axes:', 'acceleration:', 'position:', '= 250', 'velocity:' } },
  number_hover = { line = 5, character = 26, text = 'velocity' },  -- the 400
  highlight = { line = 4, character = 10, places = { { 9, 3 }, { 4, 2 } } },  -- home: written, read
  folds = { { 3, 7 }, { 9, 11 } },  -- feeder: and home: up to their end
  link_line = 2,
  workspace_symbol = { query = 'par', name = 'park' },
  tokens = {  -- by line: column, length, type
    [4] = { { 4, 4, 'statement' }, { 9, 4, 'label' } },                          -- call(home)
    [5] = { { 4, 6, 'controllerCommand' }, { 19, 4, 'define' } },                -- axmove(1, 0.5, FEED, 400)
  },
  rename = { line = 5, character = 20, name = 'FEEDRATE', defined = 1, defined_text = '#define FEEDRATE 250' },
  edit = { line = 6, text = '    delay(5)', col = 4, message = 'Invalid identifier' },
}
