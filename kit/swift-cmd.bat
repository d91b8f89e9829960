@echo off
rem Prepares this console for the kit's tools: the kit's bin folder, with
rem the Swift compiler and qmtbuild, and mingw64\bin, with windres, mcpp and
rem strip, go first on PATH. The kit is the folder of this script; its path
rem stands only between double quotes, where cmd reads its operators as
rem plain characters. No setlocal: the new PATH is for the prompt that stays
rem open afterwards.
set "PATH=%~dp0bin;%~dp0mingw64\bin;%PATH%"
echo Quillmate tools prompt
echo First on PATH: "%~dp0bin"
echo           and: "%~dp0mingw64\bin"
echo Try: swiftc --version   or   qmtbuild -h
