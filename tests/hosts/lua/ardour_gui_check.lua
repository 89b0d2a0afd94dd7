-- Reads the plug-in's state from a session file that Ardour's window saved, and checks the names typed there.
--
-- Environment: KV_HOSTS_LUA, KV_SESSION_FILE, KV_PLUGIN_NAME, KV_EXPECT_TEXT (the project and the person's name).
local dir = os.getenv("KV_HOSTS_LUA")
local kv = dofile(dir .. "/kv_session.lua")
local chunk = dofile(dir .. "/kv_chunk.lua")

local path = kv.env("KV_SESSION_FILE")
local pluginName = kv.env("KV_PLUGIN_NAME")
local expected = kv.env("KV_EXPECT_TEXT")
kv.check(path and pluginName and expected, "KV_SESSION_FILE, KV_PLUGIN_NAME and KV_EXPECT_TEXT are needed")

local component = chunk.read_session_chunk(path, pluginName).entries["Comp"]
kv.check(component, "the saved state has no component part")
-- version, carried seconds, project name, name locked, work-log text, person's name, ...
local _, _, project, _, _, person = string.unpack("<i4 d s4 i4 s4 s4", component)
print("project name " .. project)
print("person       " .. person)
kv.check(project == expected, "the project name is not the typed one")
kv.check(person == expected, "the person's name is not the typed one")
print("check ok")
