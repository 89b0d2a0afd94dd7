-- Shared steps of the Ardour session checks: engine, levels, parameters, environment.
local M = {}

function M.env(name, default)
  local value = os.getenv(name)
  if value == nil or value == "" then return default end
  return value
end

function M.fail(message)
  print("FAIL: " .. message)
  os.exit(1)
end

function M.check(condition, message)
  if not condition then M.fail(message) end
end

-- The dummy backend plays a -18 dBFS sine into every capture port.
function M.start_engine()
  local backend = AudioEngine:set_backend("None (Dummy)", "", "")
  M.check(backend, "the dummy backend is not available")
  backend:set_device_name("Sine Wave")
  backend:set_sample_rate(48000)
  backend:set_buffer_size(512)
  M.check(AudioEngine:start(false) == 0, "the audio engine did not start")
end

-- Rolls the transport for `seconds` and returns the track's highest peak level (dBFS) over the last half second
-- (one meter reading covers one block, which may miss the sine's crest).
function M.roll(track, seconds)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(math.floor(math.max(seconds - 0.5, 0) * 1000000))
  local level = -math.huge
  for _ = 1, 20 do
    ARDOUR.LuaAPI.usleep(25000)
    level = math.max(level, track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak))
  end
  M.check(Session:transport_rolling(), "the transport does not roll")
  return level
end

function M.stop()
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(300000)
end

-- "6=-20" -> 6, -20
function M.index_value(text)
  local index, value = text:match("^(%d+)=(.+)$")
  M.check(index and tonumber(value), "bad index=value: " .. tostring(text))
  return tonumber(index), tonumber(value)
end

function M.param(processor, index)
  local value, ok = ARDOUR.LuaAPI.get_processor_param(processor, index, true)
  return value
end

return M
