{ Funkcje specjalne (reguły słownika o TYPSPR "ZZZZ"), uruchamiane z okna "Funkcje dodatkowe".
  Każda funkcja nosi nazwę z kolumny FUNKCJA swojej reguły, dostaje jeden tekst (spację) i zwraca
  wartość logiczną. Słownik świeżej bazy nie ma żadnej reguły "ZZZZ", więc plik nie zawiera funkcji. }
