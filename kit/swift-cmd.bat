@echo off
rem Prepares this console for the kit's tools: the kit's bin folder, with
rem the Swift compiler and qmtbuild, and mingw64\bin, with windres, mcpp and
rem strip, go first on PATH. The kit is the folder of this script.
rem The GUI names the script with each blank and each character that cmd
rem reads specially between double quotes. The name as typed always keeps
rem those quotes, so it can stand on a line bare; the folder that cmd works
rem out from it may keep them or not, depending on the cmd, and so is never
rem put on a line until every double quote is gone from it. Only a name
rem typed without a folder, found in the current one or on PATH, which holds
rem no quote, takes the folder cmd found.
rem No setlocal: the new PATH is for the prompt that stays open afterwards,
rem while the folder's variable is cleared again, so the prompt is left
rem without it. These remarks hold no percent sign: cmd expands a remark
rem line before it skips it.
for %%I in (%0) do set "QMT_SWIFT_CMD_KIT=%%~dpI"
set "QMT_SWIFT_CMD_KIT=%QMT_SWIFT_CMD_KIT:"=%"
if exist "%QMT_SWIFT_CMD_KIT%%~nx0" goto kit_found
set "QMT_SWIFT_CMD_KIT=%~dp0"
:kit_found
set "PATH=%QMT_SWIFT_CMD_KIT%bin;%QMT_SWIFT_CMD_KIT%mingw64\bin;%PATH%"
echo Quillmate tools prompt
echo First on PATH: "%QMT_SWIFT_CMD_KIT%bin"
echo           and: "%QMT_SWIFT_CMD_KIT%mingw64\bin"
echo Try: swiftc --version   or   qmtbuild -h
set "QMT_SWIFT_CMD_KIT="
