-- Reads the plug-in's state from a session file that Ardour's window saved, and checks its names.
--
-- Environment: KV_HOSTS_LUA, KV_SESSION_FILE, KV_PLUGIN_NAME, KV_EXPECT_PROJECT (the project's name);
-- KV_EXPECT_PERSON (the person's name) and KV_EXPECT_TYPED ("1": the user typed the project's name, "0": it follows
-- the DAW's window) when given.
local dir = os.getenv("KV_HOSTS_LUA")
local kv = dofile(dir .. "/kv_session.lua")
local chunk = dofile(dir .. "/kv_chunk.lua")

local path = kv.env("KV_SESSION_FILE")
local pluginName = kv.env("KV_PLUGIN_NAME")
local project = kv.env("KV_EXPECT_PROJECT")
local person = kv.env("KV_EXPECT_PERSON")
local typed = kv.env("KV_EXPECT_TYPED")
kv.check(path and pluginName and project, "KV_SESSION_FILE, KV_PLUGIN_NAME and KV_EXPECT_PROJECT are needed")

local component = chunk.read_session_chunk(path, pluginName).entries["Comp"]
kv.check(component, "the saved state has no component part")
-- version, carried seconds, project name, name locked, work-log text, person's name, team file, logo, typed flag
local _, _, savedProject, _, _, savedPerson, _, _, savedTyped = string.unpack("<i4 d s4 i4 s4 s4 s4 s4 i4", component)
print("project name " .. savedProject .. (savedTyped ~= 0 and " (typed)" or " (from the DAW)"))
print("person       " .. savedPerson)
kv.check(savedProject == project, "the project name is not \"" .. project .. "\"")
kv.check(person == nil or savedPerson == person, "the person's name is not \"" .. tostring(person) .. "\"")
kv.check(typed == nil or (savedTyped ~= 0) == (typed == "1"), "the project name is not " ..
         (typed == "1" and "typed" or "the DAW's"))
print("check ok")
