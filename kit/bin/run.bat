@echo off
rem Runs the program whose path is the one argument, in this console, and
rem says how it ended. The path is used only between double quotes, where
rem cmd reads its operators as plain characters, and the argument's value
rem is not expanded a second time, so a percent sign in it stays as it is.
rem Delayed expansion goes off so that an exclamation mark stays as well,
rem whatever the registry asks for. These remarks hold none of the special
rem characters themselves: cmd expands a remark line before it skips it.
setlocal DisableDelayedExpansion
"%~1"
echo.
echo The program ended with exit code %ERRORLEVEL%.
