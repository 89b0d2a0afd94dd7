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

-- Calls `condition` every 20 ms until it holds or `seconds` (default 20) pass; whether it held. A busy machine may
-- take its time: nothing here waits a fixed time for something to have happened.
function M.wait_until(condition, seconds)
  for _ = 1, math.floor((seconds or 20) / 0.02) do
    if condition() then return true end
    ARDOUR.LuaAPI.usleep(20000)
  end
  return condition()
end

-- Rolls the transport and returns the track's highest peak level (dBFS) over the last half second of `seconds` of
-- rolling (one meter reading covers one block, which may miss the sine's crest).
function M.roll(track, seconds)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  M.check(M.wait_until(function() return Session:transport_rolling() end), "the transport does not roll")
  ARDOUR.LuaAPI.usleep(math.floor(math.max(seconds - 0.5, 0) * 1000000))
  local level = -math.huge
  for _ = 1, 20 do
    ARDOUR.LuaAPI.usleep(25000)
    level = math.max(level, track:peak_meter():meter_level(0, ARDOUR.MeterType.MeterPeak))
  end
  M.check(Session:transport_rolling(), "the transport stopped rolling")
  return level
end

function M.stop()
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  M.check(M.wait_until(function() return not Session:transport_rolling() end), "the transport does not stop")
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
