# Copies the text file INPUT to OUTPUT with CR LF line ends (for Windows).
#   cmake -DINPUT=in.txt -DOUTPUT=out.txt -P crlf-text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
