@echo off
rem Prepares this console for the kit's tools: the kit's bin folder, with
rem the Swift compiler and qmtbuild, and mingw64\bin, with windres, mcpp and
rem strip, go first on PATH. The kit is the folder of this script. The GUI
rem names the script with each blank of its path between double quotes, and
rem whether those quotes reach the folder as this script sees it differs
rem from one cmd to another, so the folder is taken once, every double quote
rem is removed from it, and only that is used. It stands only between double
rem quotes, where cmd reads its operators as plain characters. No setlocal:
rem the new PATH is for the prompt that stays open afterwards, while the
rem folder's variable is cleared again, so the prompt is left without it.
rem These remarks hold no percent sign: cmd expands a remark line before it
rem skips it.
set "QMT_SWIFT_CMD_KIT=%~dp0"
set "QMT_SWIFT_CMD_KIT=%QMT_SWIFT_CMD_KIT:"=%"
set "PATH=%QMT_SWIFT_CMD_KIT%bin;%QMT_SWIFT_CMD_KIT%mingw64\bin;%PATH%"
echo Quillmate tools prompt
echo First on PATH: "%QMT_SWIFT_CMD_KIT%bin"
echo           and: "%QMT_SWIFT_CMD_KIT%mingw64\bin"
echo Try: swiftc --version   or   qmtbuild -h
set "QMT_SWIFT_CMD_KIT="
