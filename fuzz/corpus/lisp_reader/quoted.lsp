'(1 "two" (3.5 nil)) ; comment
(strcat "a\"b" "c")