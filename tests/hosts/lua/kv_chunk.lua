-- Reading and editing the VST3 state Ardour keeps in a session file.
--
-- Ardour stores a VST3 plug-in's state as base64 in <chunk> inside the plug-in's <Processor>. The decoded bytes are
-- a preset container: "VST3", version (int32), class id (32 ASCII hex digits), offset of the chunk list (int64),
-- the data, then "List", an entry count (int32) and entries of id (4 chars), offset (int64), size (int64). The
-- component's state is the entry "Comp", the controller's "Cont". All integers are little-endian.
local M = {}

local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local index = {}
for i = 1, #alphabet do index[alphabet:byte(i)] = i - 1 end

function M.b64decode(text)
  text = text:gsub("[^%w%+/=]", "")
  local out = {}
  for i = 1, #text, 4 do
    local a, b, c, d = text:byte(i, i + 3)
    local n = (index[a] << 18) | (index[b] << 12) | ((index[c] or 0) << 6) | (index[d] or 0)
    out[#out + 1] = string.char((n >> 16) & 0xFF)
    if c ~= 61 then out[#out + 1] = string.char((n >> 8) & 0xFF) end
    if d ~= 61 then out[#out + 1] = string.char(n & 0xFF) end
  end
  return table.concat(out)
end

function M.b64encode(bytes)
  local out = {}
  for i = 1, #bytes, 3 do
    local a, b, c = bytes:byte(i, i + 2)
    local n = (a << 16) | ((b or 0) << 8) | (c or 0)
    local s = { alphabet:sub((n >> 18) + 1, (n >> 18) + 1), alphabet:sub(((n >> 12) & 63) + 1, ((n >> 12) & 63) + 1),
                b and alphabet:sub(((n >> 6) & 63) + 1, ((n >> 6) & 63) + 1) or "=",
                c and alphabet:sub((n & 63) + 1, (n & 63) + 1) or "=" }
    out[#out + 1] = table.concat(s)
  end
  return table.concat(out)
end

function M.tohex(bytes)
  return (bytes:gsub(".", function(ch) return string.format("%02X", ch:byte()) end))
end

function M.fromhex(hex)
  hex = hex:gsub("%s", "")
  return (hex:gsub("%x%x", function(h) return string.char(tonumber(h, 16)) end))
end

-- Splits a preset container into { cid = "...", entries = { Comp = bytes, Cont = bytes, ... }, order = {...} }.
function M.parse(container)
  assert(container:sub(1, 4) == "VST3", "the chunk is not a VST3 preset container")
  local cid = container:sub(9, 40)
  local listAt = string.unpack("<i8", container, 41)
  assert(container:sub(listAt + 1, listAt + 4) == "List", "no chunk list in the container")
  local count = string.unpack("<i4", container, listAt + 5)
  local result = { cid = cid, entries = {}, order = {} }
  local at = listAt + 9
  for _ = 1, count do
    local id = container:sub(at, at + 3)
    local offset, size = string.unpack("<i8<i8", container, at + 4)
    result.entries[id] = container:sub(offset + 1, offset + size)
    result.order[#result.order + 1] = id
    at = at + 20
  end
  return result
end

function M.build(parsed)
  local data, list = {}, {}
  local offset = 48
  for _, id in ipairs(parsed.order) do
    local bytes = parsed.entries[id]
    data[#data + 1] = bytes
    list[#list + 1] = id .. string.pack("<i8<i8", offset, #bytes)
    offset = offset + #bytes
  end
  return "VST3" .. string.pack("<i4", 1) .. parsed.cid .. string.pack("<i8", offset) .. table.concat(data) ..
         "List" .. string.pack("<i4", #parsed.order) .. table.concat(list)
end

local function read_file(path)
  local f = assert(io.open(path, "rb"), "cannot open " .. path)
  local text = f:read("a")
  f:close()
  return text
end

-- Finds the <chunk> of the VST3 processor named `name`: returns the file text and the chunk's first and last
-- character positions.
local function locate(text, name)
  local pattern = '<Processor [^>]-name="' .. name:gsub("%p", "%%%0") .. '"[^>]-type="vst3"'
  local start = text:find(pattern)
  assert(start, "no VST3 processor named " .. name .. " in the session file")
  local stop = text:find("</Processor>", start, true)
  local open = text:find("<chunk>", start, true)
  assert(open and open < stop, "the processor has no <chunk>")
  local close = text:find("</chunk>", open, true)
  return open + 7, close - 1
end

-- Returns the parsed container of the processor's state in the session file at `path`.
function M.read_session_chunk(path, name)
  local text = read_file(path)
  local first, last = locate(text, name)
  return M.parse(M.b64decode(text:sub(first, last)))
end

-- Replaces the processor's state in the session file with `parsed`.
function M.write_session_chunk(path, name, parsed)
  local text = read_file(path)
  local first, last = locate(text, name)
  text = text:sub(1, first - 1) .. M.b64encode(M.build(parsed)) .. text:sub(last + 1)
  local f = assert(io.open(path, "wb"))
  f:write(text)
  f:close()
end

return M
