-- First process: a new session with one audio track and the plug-in, audio rolling through it, a parameter set,
-- saved and closed; then the plug-in's state is read from (and optionally edited in) the session file.
--
-- Environment: KV_HOSTS_LUA (this folder), KV_SESSION_DIR, KV_SESSION_NAME, KV_PLUGIN_NAME,
-- optional KV_SET_PARAM ("index=value"), KV_EXPECT_UNCHANGED ("1": the plug-in must not change the audio),
-- KV_CHUNK_EXPECT_HEX (bytes the saved component state must contain),
-- KV_CHUNK_EDIT_FROM_HEX / KV_CHUNK_EDIT_TO_HEX (bytes to replace in the saved component state),
-- KV_CHUNK_REPLACE_HEX (the whole component state to put in the session file instead of the saved one),
-- KV_EXPECT_PARAM_NAMES ("|"-separated names of parameters Ardour must list).
local dir = os.getenv("KV_HOSTS_LUA")
local kv = dofile(dir .. "/kv_session.lua")
local chunk = dofile(dir .. "/kv_chunk.lua")

local sessionDir = kv.env("KV_SESSION_DIR")
local sessionName = kv.env("KV_SESSION_NAME", "kvcheck")
local pluginName = kv.env("KV_PLUGIN_NAME")
kv.check(sessionDir and pluginName, "KV_SESSION_DIR and KV_PLUGIN_NAME are needed")

kv.start_engine()
kv.check(create_session(sessionDir, sessionName, 48000), "create_session failed")
local tracks = Session:new_audio_track(1, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
kv.check(tracks:size() == 1, "no audio track")
local track = tracks:front()
-- Only a track that monitors its input passes the dummy input on to its plug-ins while rolling.
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local processor = ARDOUR.LuaAPI.new_plugin(Session, pluginName, ARDOUR.PluginType.VST3, "")
kv.check(not processor:isnil(), "Ardour does not know the VST3 plug-in \"" .. pluginName .. "\"")
kv.check(track:add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in could not be added to the track")
local insert = processor:to_insert()
local plugin = insert:plugin(0)
print("plug-in      " .. processor:name() .. " (" .. plugin:get_info().unique_id .. "), " .. plugin:parameter_count() ..
      " parameters")
-- The parameters Ardour lists for the user to set (its generic view, automation lanes, Lua).
local listed, names = {}, {}
for i = 0, plugin:parameter_count() - 1 do
  if plugin:parameter_is_input(i) then
    listed[plugin:parameter_label(i)] = true
    names[#names + 1] = plugin:parameter_label(i)
  end
end
print("parameters   " .. #names .. " listed: " .. table.concat(names, ", "))
for name in (kv.env("KV_EXPECT_PARAM_NAMES") or ""):gmatch("[^|]+") do
  kv.check(listed[name], "Ardour does not list the parameter \"" .. name .. "\"")
end

local active = kv.roll(track, 1.5)
insert:deactivate()
local bypassed = kv.roll(track, 1.0)
insert:activate()
print(string.format("audio        %.2f dBFS through the plug-in, %.2f dBFS without it", active, bypassed))
kv.check(active > -60, "no audio flows through the plug-in")
if kv.env("KV_EXPECT_UNCHANGED") == "1" then
  kv.check(math.abs(active - bypassed) < 0.05, "the plug-in changes the audio")
end

local setParam = kv.env("KV_SET_PARAM")
if setParam then
  local index, value = kv.index_value(setParam)
  kv.check(ARDOUR.LuaAPI.set_processor_param(processor, index, value), "set_processor_param refused " .. setParam)
  kv.roll(track, 0.5)
  print(string.format("parameter    %d (%s) set to %s, reads %s", index, plugin:parameter_label(index),
                      tostring(value), tostring(kv.param(processor, index))))
end
kv.stop()
Session:save_state("", false, false, false, false, false)
close_session()

local path = sessionDir .. "/" .. sessionName .. ".ardour"
local parsed = chunk.read_session_chunk(path, pluginName)
local component = parsed.entries["Comp"]
kv.check(component, "the saved state has no component part")
print(string.format("saved state  %d component bytes, %d controller bytes: %s", #component,
                    parsed.entries["Cont"] and #parsed.entries["Cont"] or 0, chunk.tohex(component:sub(1, 48))))
for expect in (kv.env("KV_CHUNK_EXPECT_HEX") or ""):gmatch("[^,]+") do
  kv.check(component:find(chunk.fromhex(expect), 1, true), "the saved component state lacks " .. expect)
  print("saved state  contains " .. expect)
end
local from, to = kv.env("KV_CHUNK_EDIT_FROM_HEX"), kv.env("KV_CHUNK_EDIT_TO_HEX")
if from and to then
  local first, last = component:find(chunk.fromhex(from), 1, true)
  kv.check(first, "the saved component state lacks " .. from)
  parsed.entries["Comp"] = component:sub(1, first - 1) .. chunk.fromhex(to) .. component:sub(last + 1)
  chunk.write_session_chunk(path, pluginName, parsed)
  print("session file component state edited: " .. from .. " -> " .. to)
end
local replace = kv.env("KV_CHUNK_REPLACE_HEX")
if replace then
  parsed.entries["Comp"] = chunk.fromhex(replace)
  chunk.write_session_chunk(path, pluginName, parsed)
  print(string.format("session file component state replaced by %d known bytes", #parsed.entries["Comp"]))
end
print("create       ok")
