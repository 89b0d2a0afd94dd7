-- Second process: loads the saved session and checks that the plug-in and its state came back, rolls audio through
-- it, saves again and checks the state the plug-in gave back.
--
-- Environment: KV_HOSTS_LUA, KV_SESSION_DIR, KV_SESSION_NAME, KV_PLUGIN_NAME,
-- optional KV_EXPECT_PARAM ("index=value" after loading), KV_CHUNK_EXPECT_HEX (comma-separated byte strings the
-- re-saved component state must contain).
local dir = os.getenv("KV_HOSTS_LUA")
local kv = dofile(dir .. "/kv_session.lua")
local chunk = dofile(dir .. "/kv_chunk.lua")

local sessionDir = kv.env("KV_SESSION_DIR")
local sessionName = kv.env("KV_SESSION_NAME", "kvcheck")
local pluginName = kv.env("KV_PLUGIN_NAME")
kv.check(sessionDir and pluginName, "KV_SESSION_DIR and KV_PLUGIN_NAME are needed")

kv.start_engine()
kv.check(load_session(sessionDir, sessionName), "load_session failed")
local track = nil
for t in Session:get_tracks():iter() do
  track = track or t
end
kv.check(track ~= nil and not track:isnil(), "the track is missing after loading")
local processor = track:nth_plugin(0)
kv.check(not processor:isnil(), "the plug-in is missing after loading")
kv.check(processor:name() == pluginName, "the track's plug-in is " .. processor:name())
print("reloaded     " .. processor:name())

local expectParam = kv.env("KV_EXPECT_PARAM")
if expectParam then
  local index, value = kv.index_value(expectParam)
  local got = kv.param(processor, index)
  print(string.format("parameter    %d reads %s after loading (expected %s)", index, tostring(got), tostring(value)))
  kv.check(got and math.abs(got - value) < 1e-3, "the parameter did not come back")
end
local level = kv.roll(track, 1.0)
print(string.format("audio        %.2f dBFS through the reloaded plug-in", level))
kv.check(level > -60, "no audio flows through the reloaded plug-in")
kv.stop()
Session:save_state("", false, false, false, false, false)
close_session()

local parsed = chunk.read_session_chunk(sessionDir .. "/" .. sessionName .. ".ardour", pluginName)
local component = parsed.entries["Comp"]
kv.check(component, "the re-saved state has no component part")
print(string.format("saved again  %d component bytes: %s", #component, chunk.tohex(component:sub(1, 48))))
for expect in (kv.env("KV_CHUNK_EXPECT_HEX") or ""):gmatch("[^,]+") do
  kv.check(component:find(chunk.fromhex(expect), 1, true), "the re-saved component state lacks " .. expect)
  print("saved again  contains " .. expect)
end
print("reload       ok")
