-- A session for the check in Ardour's own window: one audio track with the plug-in, saved and closed.
--
-- Environment: KV_HOSTS_LUA (this folder), KV_SESSION_DIR, KV_SESSION_NAME, KV_PLUGIN_NAME.
local dir = os.getenv("KV_HOSTS_LUA")
local kv = dofile(dir .. "/kv_session.lua")

local sessionDir = kv.env("KV_SESSION_DIR")
local sessionName = kv.env("KV_SESSION_NAME")
local pluginName = kv.env("KV_PLUGIN_NAME")
kv.check(sessionDir and sessionName and pluginName, "KV_SESSION_DIR, KV_SESSION_NAME and KV_PLUGIN_NAME are needed")

kv.start_engine()
kv.check(create_session(sessionDir, sessionName, 48000), "create_session failed")
local tracks = Session:new_audio_track(1, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
kv.check(tracks:size() == 1, "no audio track")
local processor = ARDOUR.LuaAPI.new_plugin(Session, pluginName, ARDOUR.PluginType.VST3, "")
kv.check(not processor:isnil(), "Ardour does not know the VST3 plug-in \"" .. pluginName .. "\"")
kv.check(tracks:front():add_processor_by_index(processor, 0, nil, true) == 0, "the plug-in could not be added")
Session:save_state("", false, false, false, false, false)
close_session()
print("create ok")
