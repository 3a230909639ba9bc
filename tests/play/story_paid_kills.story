@scene DAYWEAR hall_day
The doors open.
@choice Gift
- A tiara @pay A
- A rose @pay E
- Nothing
Amy: Thank you.
@graphicButtons Desserts
@choice Pictures
- Lemon tart
- Berry pavlova
- Golden chocolate tower @pay E
Eaten.
@itemShop Keepsakes
Pick a keepsake.
@choice After
- Keep it
- Drop it
Done.
